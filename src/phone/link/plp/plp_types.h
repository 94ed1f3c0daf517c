// The link's states and the notifications that the link hands the session layer above it.
#pragma once

#include <cstdint>

enum class PLPState : std::int32_t {
  None = 0,       // no link; "Idle" in some log texts
  WaitCR = 1,     // ConnectReq sent, waiting for ConnectInd
  WaitCI = 2,     // never entered
  Connected = 3,  //
  WaitDR = 4,     // DisconnectReq sent
};

// Bit values. ConnectInd and SendAvailInd are named but never produced.
enum class PLPNotif : std::int32_t {
  None = 0,
  ConnectInd = 1,
  ConnectConf = 2,
  PacketAvailInd = 4,
  SendAvailInd = 8,
  DisconnectInd = 16,
  AckReceived = 32,
  NackReceived = 64,
};

// The name of a value for log lines; "None" for any value that is not a row.
const char* GetNotifName(std::int32_t value);
const char* GetStateName(std::int32_t value);

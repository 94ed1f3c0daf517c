// The result of every link export and of the session layer's operations (`LinkResultCode`).
#pragma once

enum LinkResultCode : int {
  kLinkSuccess = 0,
  kLinkFailure = 1,
  kLinkSyncAborted = 2,   // "Sync Aborted" from the phone, or its reply code 2
  kLinkDisconnected = 3,  // cable break or link lost, from an attach step only
  kLinkMemoryFull = 4,    // reply code 44
  kLinkNoCarrier = 5,     // "NO CARRIER" to the protocol switch
  kLinkBusy = 6,          // reply code 16 to a record session open
  kLinkPortInUse = 7,     // the serial port is held by another application
  kLinkRecordLimit = 8,   // reply code 52
  kLinkTimeout = 255,     // no answer in time while the link was set up
};

// Reply codes of the phone that the exports translate.
enum PhoneReplyCode : int {
  kReplySyncAborted = 2,
  kReplyBusy = 16,
  kReplyMemoryFull = 44,
  kReplyRecordLimit = 52,
};

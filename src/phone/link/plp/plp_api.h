// The link object: the link fields and state machine, the send and receive queues, the two
// threads that move frames through the transport, and the notification list through which the
// session layer learns what happened on the link.
//
// Locks: the analysis lock is taken before the queue lock or the list lock, never after; the
// queue lock and the list lock are never held together.
#pragma once

#include <windows.h>

#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <vector>

#include "phone/link/plp/plp_link.h"
#include "phone/link/plp/plp_types.h"

class CCommApi;

// Waits of the link. Tests shorten them; the product uses the defaults.
struct PlpTimings {
  DWORD resendAfterMs = 10000;   // an unacknowledged frame is sent again after this
  DWORD sendThreadWakeMs = 100;  // the send thread looks at its queue at least this often
  DWORD closedPortPollMs = 500;  // the receive thread's sleep while the port is closed
  DWORD stopPollMs = 100;        // how often a stop looks for the thread's end
};

// The notifications of the link, oldest first, under a lock of their own.
class NotifList {
 public:
  NotifList();
  ~NotifList();
  NotifList(const NotifList&) = delete;
  NotifList& operator=(const NotifList&) = delete;

  void Add(PLPNotif value);
  // Takes and removes the head; None (0) when the list is empty.
  std::int32_t GetClear();
  int Count();
  void Clear();
  // "Count %d " and the names of the values, cut with " some more.." past 225 characters.
  std::string Describe();

 private:
  std::string describeLocked() const;

  CRITICAL_SECTION lock_;
  std::deque<std::int32_t> values_;
};

class CPLPApi {
 public:
  // `sessionEvent` is the session layer's event, signalled whenever a notification is raised.
  CPLPApi(bool isClient, HANDLE sessionEvent, CCommApi* transport, PlpTimings timings = {});
  ~CPLPApi();
  CPLPApi(const CPLPApi&) = delete;
  CPLPApi& operator=(const CPLPApi&) = delete;

  // Starts the threads and opens the transport, always from a closed transport and empty queues.
  int PLP_Open();
  int PLP_Close();

  // Requests of the link; 0 done, 1 refused.
  int PLP_ConnectRequest();
  int PLP_ConnectResponse();
  int PLP_SendPacket(std::span<const std::uint8_t> userData, std::uint32_t* packetNumber);
  // Copies the user data of the oldest received data frame into `buffer`.
  int PLP_ReceivePacket(std::span<std::uint8_t> buffer, int* length, std::uint32_t* packetNumber);
  int PLP_DisconnectRequest();
  int PLP_DisconnectInd();

  PLPState GetLinkState();
  // The session layer gives up a connect this way.
  void SetLinkState(PLPState state);
  std::uint8_t Window();
  std::uint16_t MaxFrameSize();

  // Queues.
  void PurgeReceiveAndNotificationQueue();
  int ReceiveQueueSize();
  int SendQueueSize();
  // Copies of the received frames still queued (for log lines of the session layer).
  std::vector<CPLPFrame> ReceiveQueueCopy();

  NotifList& Notifications() { return notifications_; }
  // Held while a received frame is judged and answered; the session layer holds it while it
  // takes a notification and a packet.
  CRITICAL_SECTION& AnalysisLock() { return analysisLock_; }
  const char* Side() const { return isClient_ ? "Clt" : "Srv"; }

 private:
  class Actions;
  friend class Actions;

  std::uint32_t AddToSendQueue(CPLPFrame frame);
  void AddToReceiveQueue(const CPLPFrame& frame);
  void PurgeIFrame(std::uint8_t ns);
  void PurgeIFramesOnFlowControl(std::uint8_t ns);
  void PurgeConnectRequestFrame();
  bool ResetSentFlagOnNack(std::uint8_t nr);
  void SendAck(const CPLPFrame& received);
  bool queueComposed(const std::optional<CPLPFrame>& frame);
  void clearQueues();

  void StartThreads();
  bool StopThreads();
  static DWORD WINAPI SendThreadProc(void* self);
  static DWORD WINAPI ReceiveThreadProc(void* self);
  void PLPApi_SendThread();
  void PLPApi_SendEvents();
  void PLPApi_ReceiveThread();
  void handleReceived(std::span<const std::uint8_t> bytes, std::uint32_t packetNumber);
  void raise(PLPNotif value);
  void signalSession();

  std::uint8_t isClient_ = 1;
  HANDLE sessionEvent_ = nullptr;
  CCommApi* transport_ = nullptr;
  PlpTimings timings_;

  CRITICAL_SECTION linkLock_;  // the link fields, and composing a frame with queueing it
  plp::LinkFields link_;

  CRITICAL_SECTION queueLock_;
  CRITICAL_SECTION analysisLock_;
  std::deque<CPLPFrame> sendQueue_;
  std::deque<CPLPFrame> receiveQueue_;
  NotifList notifications_;

  HANDLE m_hEventSendThread = nullptr;
  HANDLE sendThread_ = nullptr, receiveThread_ = nullptr;
  HMODULE sendModule_ = nullptr, receiveModule_ = nullptr;  // released by each thread at its end
  volatile std::uint8_t closing_ = 0;
  volatile std::uint8_t sendStop_ = 0, sendRunning_ = 0;
  volatile std::uint8_t receiveStop_ = 0, receiveRunning_ = 0;
  bool cableBreakListed_ = false;  // one DisconnectInd per thread start
  std::uint32_t sentFrames_ = 0;   // numbers the frames put on the send queue
};

// The notification list: what the link threads tell the session layer, oldest first.

#include "base/handles.h"
#include "phone/link/plp/link_log.h"
#include "phone/link/plp/plp_api.h"

namespace {
constexpr std::size_t kDescriptionLimit = 225;
}

NotifList::NotifList() { InitializeCriticalSection(&lock_); }
NotifList::~NotifList() { DeleteCriticalSection(&lock_); }

void NotifList::Add(PLPNotif value) {
  EnterCriticalSection(&lock_);
  values_.push_back(static_cast<std::int32_t>(value));
  const std::string now = describeLocked();
  LeaveCriticalSection(&lock_);
  plp::logLine(plp::kLogTrace, "AddNotif %s : %s", GetNotifName(static_cast<std::int32_t>(value)),
               now.c_str());
}

std::int32_t NotifList::GetClear() {
  EnterCriticalSection(&lock_);
  std::int32_t head = 0;
  if (!values_.empty()) {
    head = values_.front();
    values_.pop_front();
  }
  const std::string now = describeLocked();
  LeaveCriticalSection(&lock_);
  plp::logLine(plp::kLogTrace, "GetClearNotif %s : %s", GetNotifName(head), now.c_str());
  return head;
}

int NotifList::Count() {
  tess::CriticalSectionLock guard(lock_);
  return static_cast<int>(values_.size());
}

void NotifList::Clear() {
  {
    tess::CriticalSectionLock guard(lock_);
    values_.clear();
  }
  plp::logLine(plp::kLogTrace, "Count 0 ");
}

std::string NotifList::Describe() {
  tess::CriticalSectionLock guard(lock_);
  return describeLocked();
}

std::string NotifList::describeLocked() const {
  std::string text = "Count " + std::to_string(values_.size()) + " ";
  for (const auto value : values_) {
    if (text.size() > kDescriptionLimit) {
      text += " some more..";
      break;
    }
    text += GetNotifName(value);
    text += ' ';
  }
  return text;
}

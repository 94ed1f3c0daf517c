// The category lists of contacts and to-dos, and the identifier lists of a record session.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "base/bounded_text.h"
#include "contracts/linkora.h"
#include "phone/fields/field_log.h"
#include "phone/fields/phone_types.h"
#include "phone/link/apdu/link_result.h"
#include "phone/link/client/host_image.h"
#include "phone/link/client/linkora.h"

using phone_fields::kLogError;
using phone_fields::kLogInfo;
using phone_fields::kLogTrace;
using phone_fields::logLine;

namespace {

enum ListTag : std::uint8_t {
  kReadList = 11,
  kReadListItem = 12,
  kModifyListItem = 13,
  kChangeList = 46,
  kAllIdList = 47,
  kChangeListEvent = 39,
  kAllIdListEvent = 40,
};

constexpr int kListCapacity = 15;  // item IDs in one list
constexpr int kNameCapacity = 60;  // characters of one item name
constexpr int kIdsPerEvent = 50;
constexpr int kChangesPerEvent = 28;
// A phone that keeps saying "more" is not followed for ever.
constexpr int kMaxListEvents = 4096;

}  // namespace

int CLinkora::OBJListModifyItem(int sectType, std::uint8_t bCreate, std::uint8_t* pItemID, const void* name) {
  logLine(kLogInfo, "Clt : **** MInvoke-MAction OBJListModifyItem(Section %d, bCreate %d, ItemID %d)",
          sectType, bCreate, pItemID ? *pItemID : 0);
  const auto objectClass = GetObjectClassID(sectType);
  if (objectClass == kClassNone) return kLinkFailure;
  const int attached = MInvoke_MAttach(objectClass);
  if (attached != kLinkSuccess) return attached;

  const auto listId = GetListID_FromKX9SecctionType(sectType);
  LinkCategoryName text{};
  if (name) {
    std::memcpy(&text.length, name, sizeof text.length);
    text.length = std::clamp(text.length, 0, kNameCapacity);
    std::memcpy(text.name, static_cast<const char*>(name) + sizeof text.length,
                static_cast<std::size_t>(text.length));
  }
  const auto host = HostImage()
                        .u8(listId)
                        .u8(static_cast<std::uint8_t>(text.length))
                        .bytes({reinterpret_cast<const std::uint8_t*>(text.name), kNameCapacity})
                        .optionalU8(bCreate == 0, pItemID ? *pItemID : 0);
  int result = Action("OBJListModifyItem", objectClass, kModifyListItem, host.span());
  if (result == kLinkSuccess) result = AwaitEvent("OBJListModifyItem");
  if (result != kLinkSuccess) return result;

  EventImage event(reply_.parameters());
  const auto phoneResult = event.u8();
  const auto answeredList = event.u8();
  const bool itemGiven = event.u8() == 1;
  const auto itemId = event.u8();
  if (phoneResult != 0) {
    logLine(kLogError, "Clt : OBJListModifyItem() : Receive_MInvoke_MEvent() result code is %d. Expected %d",
            phoneResult, 0);
    return kLinkFailure;
  }
  if (answeredList != listId) {
    logLine(kLogError,
            "Clt : OBJListModifyItem() : List ID in EventReport (%d) different from requested (%d)",
            answeredList, listId);
    return kLinkFailure;
  }
  if (itemGiven && pItemID) *pItemID = itemId;
  logLine(kLogInfo, "Clt : ++++ MInvoke-MAction OBJListModifyItem() ItemID %d", pItemID ? *pItemID : 0);
  return kLinkSuccess;
}

int CLinkora::OBJListRead(int sectType, void* list) {
  logLine(kLogInfo, "Clt : **** MInvoke-MAction OBJListRead(Section %d)", sectType);
  LinkCategoryIds ids{};
  if (list) std::memcpy(list, &ids.count, sizeof ids.count);
  const auto objectClass = GetObjectClassID(sectType);
  if (objectClass == kClassNone) return kLinkFailure;
  const int attached = MInvoke_MAttach(objectClass);
  if (attached != kLinkSuccess) return attached;

  const auto listId = GetListID_FromKX9SecctionType(sectType);
  int result = Action("OBJListRead", objectClass, kReadList, HostImage().u8(listId).span());
  if (result == kLinkSuccess) result = AwaitEvent("OBJListRead");
  if (result != kLinkSuccess) return result;

  EventImage event(reply_.parameters());
  const auto phoneResult = event.u8();
  const auto answeredList = event.u8();
  const bool present = event.u8() == 1;
  const int count = std::min<int>(event.u8(), kListCapacity);
  const auto items = event.bytes(kListCapacity);
  if (phoneResult == 0 && answeredList == listId && present && list) {
    ids.count = count;
    std::copy_n(items.begin(), std::min<std::size_t>(items.size(), static_cast<std::size_t>(count)), ids.ids);
    std::memcpy(list, &ids, sizeof ids);
  }
  logLine(kLogInfo, "Clt : ++++ MInvoke-MAction OBJListRead() Count %d", ids.count);
  return kLinkSuccess;
}

int CLinkora::OBJListReadItem(int sectType, std::uint8_t itemID, void* name) {
  logLine(kLogInfo, "Clt : **** MInvoke-MAction OBJListReadItem(Section %d, ItemID %d)", sectType, itemID);
  LinkCategoryName text{};
  if (name) std::memcpy(name, &text, sizeof text);
  const auto objectClass = GetObjectClassID(sectType);
  if (objectClass == kClassNone) return kLinkFailure;
  const int attached = MInvoke_MAttach(objectClass);
  if (attached != kLinkSuccess) return attached;

  const auto listId = GetListID_FromKX9SecctionType(sectType);
  const auto host = HostImage().u8(listId).u8(1).u8(itemID).zeros(kListCapacity - 1);
  int result = Action("OBJListReadItem", objectClass, kReadListItem, host.span());
  if (result == kLinkSuccess) result = AwaitEvent("OBJListReadItem");
  if (result != kLinkSuccess) return result;

  EventImage event(reply_.parameters());
  const auto phoneResult = event.u8();
  const auto answeredList = event.u8();
  const auto answeredItem = event.u8();
  const bool present = event.u8() == 1;
  const int length = std::min<int>(event.u8(), kNameCapacity);
  const auto chars = event.bytes(kNameCapacity);
  if (phoneResult == 0 && answeredList == listId && answeredItem == itemID && present && name) {
    text.length = length;
    std::copy_n(chars.begin(), std::min<std::size_t>(chars.size(), static_cast<std::size_t>(length)),
                text.name);
    std::memcpy(name, &text, sizeof text);
  }
  logLine(kLogInfo, "Clt : ++++ MInvoke-MAction OBJListReadItem() Length %d", text.length);
  return kLinkSuccess;
}

int CLinkora::UDSSyncGetAllIDList(std::uint8_t sessionID, void* list) {
  return ReadIdList("UDSSyncGetAllIDList", sessionID, kAllIdList, list, false);
}

int CLinkora::UDSSyncGetChangeList(std::uint8_t sessionID, void* list) {
  return ReadIdList("UDSSyncGetChangeList", sessionID, kChangeList, list, true);
}

int CLinkora::ReadIdList(const char* name, std::uint8_t sessionID, std::uint8_t tag, void* list,
                         bool changes) {
  logLine(kLogInfo, "Clt : **** MInvoke-MAction %s(SessionID %d)", name, sessionID);
  if (!list) return kLinkFailure;
  const int sent = Action(name, ClassOfSession(sessionID), tag, HostImage().u8(sessionID).span());
  if (sent != kLinkSuccess) return sent;

  auto* bytes = static_cast<std::uint8_t*>(list);
  LinkIdListHeader header;
  std::memcpy(&header, bytes, sizeof header);
  header.total = 0;
  const std::size_t entrySize = changes ? sizeof(LinkChangeEntry) : sizeof(LinkIdEntry);
  const int perEvent = changes ? kChangesPerEvent : kIdsPerEvent;
  const std::uint8_t eventTag = changes ? kChangeListEvent : kAllIdListEvent;
  std::string logged;
  int events = 0;
  do {
    const int received = AwaitEvent(name);
    if (received != kLinkSuccess) return received;
    // An event of another kind, or one that does not decode, is not the end of the list.
    if (!reply_.eventDecoded || reply_.tag != eventTag || ++events > kMaxListEvents) {
      logLine(kLogError, "Clt : %s() : identifier list event does not decode", name);
      return kLinkFailure;
    }
    EventImage event(reply_.parameters());
    const int count = std::min<int>(event.u8(), perEvent);
    for (int i = 0; i < perEvent; ++i) {
      const auto id = event.u32();
      const auto status = changes ? event.u8() : std::uint8_t{0};
      if (i >= count) continue;
      if (header.total + i < header.capacity) {
        auto* entry = bytes + sizeof header + static_cast<std::size_t>(header.total + i) * entrySize;
        std::memcpy(entry, &id, sizeof id);
        if (changes) entry[4] = status;
      }
      logged += tess::formatString(" %lu", static_cast<unsigned long>(id));
    }
    header.total += count;
    header.more = event.u8();
  } while (header.more);
  std::memcpy(bytes, &header, sizeof header);
  logLine(kLogTrace, "Clt : %s() : %d IDs:%s", name, header.total, logged.c_str());
  logLine(kLogInfo, "Clt : ++++ MInvoke-MAction %s() Total %d", name, header.total);
  return kLinkSuccess;
}

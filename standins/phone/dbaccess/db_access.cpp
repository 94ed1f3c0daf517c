// KX9DBAccess.dll: the link client's 24 exports answered straight from the phone model, without
// a serial line. The phone's store is the file named by the "PhoneStore" value of the
// connection settings, or phone.json beside this library. Replies map to link results as the
// link client maps them.
//
// The phone has one line, as a real one has one cable: from the first export that attaches to
// it until its synchronisation session ends, this process holds the file "<store>.line" open
// without sharing. Another process that attaches meanwhile finds the line held and gets 7, as
// the link client does for a serial port that another application holds.

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>

#include "base/bounded_text.h"
#include "base/handles.h"
#include "contracts/kx9utils.h"
#include "contracts/link_api.h"
#include "phone/fields/field_tables.h"
#include "phone/fields/field_value.h"
#include "phone/fields/phone_types.h"
#include "phone_model.h"

namespace {

// Turns each export's C-style arguments into calls on one phone model and maps the model's reply
// to a link result. Field values cross in a CTS_PUDS_FIELD both ways: fieldValueOf on writes,
// recordOf on reads, with CopyFieldValue handling the caller's layout. Exports that attach (the
// ids, opening a synchronisation or section session, the category lists) take the line first and
// give it back on return unless g_syncOpen is set. Record calls then go by the session number that
// UDSOpenSession hands out. The model, the line and the flag are globals shared by all of them.
HMODULE g_module = nullptr;
std::unique_ptr<phone::PhoneModel> g_model;
tess::UniqueFileHandle g_line;
bool g_syncOpen = false;       // the line stays held while the synchronisation session is open
unsigned long g_requests = 0;  // calls of the 24 link exports, for the benchmarks

// The setting wins only when it can be read and is not empty. The fallback is built from this
// library's own module handle, which DllMain keeps for it; a null handle would give the folder of
// the host program instead.
std::filesystem::path storePath() {
  char configured[MAX_PATH] = {};
  if (RegHKCU_GetStringValue(kConnectionKey, "PhoneStore", configured, sizeof configured) && configured[0])
    return configured;
  char module[MAX_PATH] = {};
  GetModuleFileNameA(g_module, module, MAX_PATH);
  return std::filesystem::path(module).parent_path() / "phone.json";
}

// Built on first use, so nothing is constructed while the library attaches. The path is read at
// that moment; changing the setting later does not move a model that already exists.
phone::PhoneModel& model() {
  if (!g_model) g_model = std::make_unique<phone::PhoneModel>(storePath());
  return *g_model;
}

// Takes the phone's line for this process: 0, or 7 when another process holds it. A line that
// cannot be made at all (a store in a folder that is not there) is no reason to refuse the phone.
int takeLine() {
  // Calls inside a synchronisation session arrive with the line already held. Without this test
  // the second open would collide with this process's own unshared handle and report the port as
  // in use.
  if (g_line) return kLinkOk;
  auto path = storePath();
  path += ".line";
  // Share mode 0 makes the file a lock: while this handle is open, another open for reading or
  // writing fails. Delete-on-close removes the file with the handle, even when the process dies,
  // so no stale lock remains.
  g_line.reset(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
  if (g_line) return kLinkOk;
  const DWORD error = GetLastError();
  // Access denied counts as held too, since Windows reports it for a file whose deletion is still
  // pending, as when the holder is just letting go. Any other error gives kLinkOk with no line
  // held.
  return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED ? kLinkPortInUse : kLinkOk;
}

// Ends every attaching call that got the line. Outside a synchronisation session the line
// therefore lasts for one call; inside one it stays until SyncCloseSession or KX9Shutdown drops
// it.
void releaseLineUnlessInSync() {
  if (!g_syncOpen) g_line.reset();
}

// Replies without a case of their own, kReplyBusy among them, become kLinkFailed. A caller that
// must tell such a reply apart has to test for it first, as UDSOpenSession does.
int linkResult(phone::PhoneReply reply) {
  switch (reply) {
    case phone::kReplyOk:
      return kLinkOk;
    case phone::kReplyAborted:
      return kLinkAborted;
    case phone::kReplyFull:
      return kLinkMemoryFull;
    case phone::kReplyRecordLimit:
      return kLinkRecordLimit;
    default:
      return kLinkFailed;
  }
}

// Also serves as the check on a caller's section number: nullopt makes the exports that use it
// refuse the call.
std::optional<phone::RecordClass> classOfSection(int section) {
  switch (section) {
    case kSectionContacts:
      return phone::kContacts;
    case kSectionToDos:
      return phone::kToDos;
    case kSectionAppointments:
      return phone::kAppointments;
    default:
      return std::nullopt;
  }
}

// The section code that the synchronisation carries: contacts 1, to-dos 2, appointments 0.
int sectionCode(int section) { return section == kSectionAppointments ? 0 : section; }

// The first value flag that is set decides the kind, and later ones are ignored. The data type is
// independent and can accompany any kind; without a value flag the kind keeps its default.
phone::FieldValue fieldValueOf(const CTS_PUDS_FIELD& r) {
  phone::FieldValue v;
  if (r.hasType) v.dataType = r.dataType;
  if (r.hasByte) {
    v.kind = phone::FieldValue::kByte, v.number = r.byteValue;
  } else if (r.hasNumber16) {
    v.kind = phone::FieldValue::kNumber16, v.number = r.number16;
  } else if (r.hasNumber32) {
    v.kind = phone::FieldValue::kNumber32, v.number = r.number32;
  } else if (r.hasBoolean) {
    v.kind = phone::FieldValue::kBoolean, v.number = r.boolean;
  } else if (r.hasDate) {
    // Dates and times travel in the model as one packed number; recordOf unpacks them again, so
    // both directions must keep using the matching pair of functions.
    v.kind = phone::FieldValue::kDate, v.number = packPhoneDate(r.date);
  } else if (r.hasTime) {
    v.kind = phone::FieldValue::kTime, v.number = packPhoneTime(r.time);
  } else if (r.hasText) {
    v.kind = phone::FieldValue::kText;
    // The count comes with the record, so it is capped to keep the read inside the array.
    v.data.assign(r.text, std::min<std::size_t>(r.textCount, kFieldTextCapacity));
  } else if (r.hasBytes) {
    v.kind = phone::FieldValue::kBytes;
    v.data.assign(reinterpret_cast<const char*>(r.bytes),
                  std::min<std::size_t>(r.bytesCount, kFieldBytesCapacity));
  }
  return v;
}

CTS_PUDS_FIELD recordOf(std::uint8_t fieldId, const phone::FieldValue& v) {
  // Zeroed first, so that only the flag of the kind chosen below is set; fieldValueOf and other
  // readers go by those flags.
  CTS_PUDS_FIELD r{};
  r.fieldId = fieldId;
  if (v.dataType) r.hasType = 1, r.dataType = *v.dataType;
  switch (v.kind) {
    case phone::FieldValue::kByte:
      r.hasByte = 1, r.byteValue = static_cast<std::uint8_t>(v.number);
      break;
    case phone::FieldValue::kNumber16:
      r.hasNumber16 = 1, r.number16 = static_cast<std::uint16_t>(v.number);
      break;
    case phone::FieldValue::kNumber32:
      r.hasNumber32 = 1, r.number32 = v.number;
      break;
    case phone::FieldValue::kBoolean:
      r.hasBoolean = 1, r.boolean = static_cast<std::uint8_t>(v.number);
      break;
    case phone::FieldValue::kDate:
      r.hasDate = 1, r.date = unpackPhoneDate(v.number);
      break;
    case phone::FieldValue::kTime:
      r.hasTime = 1, r.time = unpackPhoneTime(v.number);
      break;
    case phone::FieldValue::kText:
      r.hasText = 1;
      // A longer text is cut without an error. The copy uses the stored count, and a full array
      // has no terminator, so readers must go by textCount.
      r.textCount = static_cast<std::uint8_t>(std::min<std::size_t>(v.data.size(), kFieldTextCapacity));
      std::memcpy(r.text, v.data.data(), r.textCount);
      break;
    case phone::FieldValue::kBytes:
      r.hasBytes = 1;
      r.bytesCount = static_cast<std::uint8_t>(std::min<std::size_t>(v.data.size(), kFieldBytesCapacity));
      std::memcpy(r.bytes, v.data.data(), r.bytesCount);
      break;
  }
  return r;
}

// Common path of create and update; an absent recordId means a new record. The session supplies
// the record class, so an unknown session fails before any value is converted.
int putField(BYTE session, std::optional<std::uint32_t> recordId, int fieldId, const void* value,
             BYTE actCrit) {
  const auto cls = model().classOfSession(session);
  if (!cls || !value) return kLinkFailed;
  std::optional<phone::FieldValue> field;
  // For kActCritFieldOnly the value is not read and the model gets an empty optional in its place,
  // yet the pointer must still be non-null to pass the check above.
  if (actCrit != kActCritFieldOnly) {
    CTS_PUDS_FIELD record{};
    if (!CopyFieldValue(*cls, fieldId, value, &record, actCrit)) return kLinkFailed;
    field = fieldValueOf(record);
  }
  return linkResult(model().putField(session, recordId, static_cast<std::uint8_t>(fieldId), field));
}

// Fills a caller's buffer that holds a header followed directly by the entries. The capacity is
// read from the header, and total reports the full count even when fewer fit: capacity 10 with 25
// ids writes 10 entries and a total of 25.
template <typename Entry, typename Fill>
int fillIdList(void* list, std::size_t count, Fill fill) {
  if (!list) return kLinkFailed;
  LinkIdListHeader header{};
  std::memcpy(&header, list, sizeof header);
  const std::int32_t given = header.capacity;  // a packed member binds to no reference
  // A negative capacity becomes 0. Cast as it is, -1 would turn into the largest size_t and the
  // loop would write all entries past the buffer.
  const std::size_t capacity = static_cast<std::size_t>(std::max(given, 0));
  auto* entries = static_cast<std::uint8_t*>(list) + sizeof header;
  for (std::size_t i = 0; i < std::min(count, capacity); ++i) {
    const Entry entry = fill(i);
    // Copied bytewise because the packed layout may leave an entry unaligned.
    std::memcpy(entries + i * sizeof(Entry), &entry, sizeof(Entry));
  }
  header.total = static_cast<std::int32_t>(count);
  header.more = 0;
  std::memcpy(list, &header, sizeof header);
  return kLinkOk;
}

}  // namespace

// Not one of the link client's exports: how many requests the phone has had since the library
// was loaded, so that a benchmark can check that an export asks for no more than it needs.
extern "C" unsigned long KX9EmulatorRequestCount() { return g_requests; }

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) g_module = instance;
  if (reason == DLL_PROCESS_DETACH) {
    // The model goes first, while the line is still held. Left to static destruction, the order
    // would be the reverse of declaration and the line would go first.
    g_model.reset();
    g_line.reset();
  }
  return TRUE;
}

extern "C" int KX9GetIDs(int* dbId, int* userId) {
  ++g_requests;
  if (const int line = takeLine()) return line;
  // Set up only once the line is taken, so a refused call releases nothing, while every later
  // return passes through the release.
  const tess::ScopeExit release(releaseLineUnlessInSync);
  if (dbId) *dbId = static_cast<int>(model().dbId());
  if (userId) *userId = static_cast<int>(model().userId());
  return kLinkOk;
}

// Makes no call on the model, so it neither builds one nor depends on the store.
extern "C" int KX9Shutdown() {
  ++g_requests;
  g_syncOpen = false;
  g_line.reset();
  return kLinkOk;
}

extern "C" int SyncOpenSession(long dbId) {
  ++g_requests;
  if (const int line = takeLine()) return line;
  const int result = linkResult(model().openSync(static_cast<std::uint32_t>(dbId)));
  // Must come before the release, which looks at the flag. The "or" keeps an earlier session's
  // hold: if a second open fails while one is running, the line is not dropped under the first.
  g_syncOpen = g_syncOpen || result == kLinkOk;
  releaseLineUnlessInSync();
  return result;
}

extern "C" int SyncCloseSession(long userId, BYTE flag) {
  ++g_requests;
  // The user id reaches the model only when both it and the flag are non-zero; id 7 with flag 0
  // closes with nullopt.
  model().closeSync(userId && flag ? std::optional<std::uint32_t>(static_cast<std::uint32_t>(userId))
                                   : std::nullopt);
  g_syncOpen = false;
  g_line.reset();
  return kLinkOk;
}

extern "C" int SyncAbortSession() {
  ++g_requests;
  return linkResult(model().abortSync());
}

extern "C" int SyncBeginSynchro(int section, BYTE import, int* syncMode, ULONG stamp) {
  ++g_requests;
  std::optional<std::uint8_t> mode;
  std::optional<std::uint32_t> sentStamp;
  const int asked = syncMode ? *syncMode : 0;
  // syncMode carries the wish in and the answer out. With import 0, a value of 1 sends mode 1 and
  // the stamp, 0 sends mode 0 without a stamp, and 2 sends neither. An import never sends a mode,
  // but a value of 1 still sends the stamp.
  if (!import && (asked == 0 || asked == 1)) mode = static_cast<std::uint8_t>(asked);
  if (asked == 1) sentStamp = stamp;
  std::optional<std::uint8_t> answered;
  const auto reply = model().beginSynchro(sectionCode(section), import != 0, mode, sentStamp, &answered);
  // The caller's value changes only on success and when the model gave a mode; any answer other
  // than 1 is reported as 0.
  if (reply == phone::kReplyOk && answered && syncMode) *syncMode = *answered == 1 ? 1 : 0;
  return linkResult(reply);
}

extern "C" int SyncEndSynchro(int section, ULONG stamp) {
  ++g_requests;
  return linkResult(model().endSynchro(sectionCode(section), stamp));
}

extern "C" int UDSOpenSession(int section, BYTE synchro, BYTE reset, BYTE* session) {
  ++g_requests;
  const auto cls = classOfSection(section);
  // Checked before the line is taken, so a bad argument is refused even while another process
  // holds the line.
  if (!cls || !session) return kLinkFailed;
  *session = 0;
  if (const int line = takeLine()) return line;
  const tess::ScopeExit release(releaseLineUnlessInSync);
  const auto reply = model().openSession(*cls, synchro != 0, reset != 0, session);
  // Busy is singled out here because linkResult would fold it into kLinkFailed.
  return reply == phone::kReplyBusy ? kLinkBusy : linkResult(reply);
}

extern "C" int UDSCloseSession(BYTE session) {
  ++g_requests;
  // UDSOpenSession leaves 0 when the line is refused, so a caller may close after that failure
  // without reaching the model.
  if (session == 0) return kLinkOk;
  return linkResult(model().closeSession(session));
}

extern "C" int UDSSyncGetChangeList(BYTE session, void* list) {
  ++g_requests;
  std::vector<phone::ChangeEntry> changes;
  const auto reply = model().changes(session, &changes);
  if (reply != phone::kReplyOk) return linkResult(reply);
  return fillIdList<LinkChangeEntry>(list, changes.size(), [&](std::size_t i) {
    return LinkChangeEntry{static_cast<std::int32_t>(changes[i].recordId), changes[i].status};
  });
}

extern "C" int UDSSyncGetAllIDList(BYTE session, void* list) {
  ++g_requests;
  std::vector<std::uint32_t> ids;
  const auto reply = model().allIds(session, &ids);
  if (reply != phone::kReplyOk) return linkResult(reply);
  return fillIdList<std::int32_t>(list, ids.size(),
                                  [&](std::size_t i) { return static_cast<std::int32_t>(ids[i]); });
}

extern "C" int UDSGetFieldPresent(BYTE session, long recordId, int* list) {
  ++g_requests;
  if (!list) return kLinkFailed;
  std::vector<std::uint8_t> fields;
  const auto reply = model().fieldsPresent(session, static_cast<std::uint32_t>(recordId), &fields);
  if (reply != phone::kReplyOk) return linkResult(reply);
  // The caller's array needs one int more than this limit, as list[0] holds the count: fields 3, 5
  // and 9 are written as 3, 3, 5, 9.
  const std::size_t count = std::min<std::size_t>(fields.size(), kLinkMaxPresentFields);
  list[0] = static_cast<int>(count);
  for (std::size_t i = 0; i < count; ++i) list[i + 1] = fields[i];
  return kLinkOk;
}

extern "C" int UDSGetFieldValue(BYTE session, long recordId, int fieldId, void* value, BYTE* more) {
  ++g_requests;
  if (more) *more = 0;
  // The caller passes only a field id; the class found through the session tells CopyFieldValue
  // which layout to write to value.
  const auto cls = model().classOfSession(session);
  if (!cls || !value) return kLinkFailed;
  phone::FieldValue field;
  const auto reply = model().fieldValue(session, static_cast<std::uint32_t>(recordId),
                                        static_cast<std::uint8_t>(fieldId), &field);
  if (reply != phone::kReplyOk) return linkResult(reply);
  const CTS_PUDS_FIELD record = recordOf(static_cast<std::uint8_t>(fieldId), field);
  return CopyFieldValue(*cls, record, value) ? kLinkOk : kLinkFailed;
}

// Gives back no record id; UDSCommitTransactionOperation is the call that returns one.
extern "C" int UDSCreateRecord(BYTE session, int fieldId, const void* value, BYTE actCrit) {
  ++g_requests;
  return putField(session, std::nullopt, fieldId, value, actCrit);
}

extern "C" int UDSUpdateRecord(BYTE session, long recordId, int fieldId, const void* value, BYTE actCrit) {
  ++g_requests;
  return putField(session, static_cast<std::uint32_t>(recordId), fieldId, value, actCrit);
}

extern "C" int UDSCommitTransactionOperation(BYTE session, long* recordId, BYTE* compactReq) {
  ++g_requests;
  // The id goes in and comes out. A null recordId is sent as 0 and the resulting id is dropped;
  // both outputs stay untouched when the commit is refused.
  std::uint32_t id = recordId ? static_cast<std::uint32_t>(*recordId) : 0;
  bool compact = false;
  const auto reply = model().commit(session, &id, &compact);
  if (reply == phone::kReplyOk) {
    if (recordId) *recordId = static_cast<long>(id);
    if (compactReq) *compactReq = compact ? 1 : 0;
  }
  return linkResult(reply);
}

extern "C" int UDSCancelTransactionOperation(BYTE session) {
  ++g_requests;
  return linkResult(model().cancel(session));
}

extern "C" int UDSDeleteRecord(BYTE session, long recordId, BYTE* compactReq) {
  ++g_requests;
  bool compact = false;
  const auto reply = model().deleteRecord(session, static_cast<std::uint32_t>(recordId), &compact);
  // Written on failure too, unlike in the commit; it is 0 unless the model asked for compaction.
  if (compactReq) *compactReq = compact ? 1 : 0;
  return linkResult(reply);
}

extern "C" int UDSSetRecordAsSync(BYTE session, long recordId) {
  ++g_requests;
  return linkResult(model().setSynced(session, static_cast<std::uint32_t>(recordId)));
}

// The section is only checked for validity: the figures are the model's as a whole, the same for
// each valid section.
extern "C" int UDSGetMemoryInfo(int section, ULONG* used, ULONG* wasted, ULONG* avail) {
  ++g_requests;
  if (!classOfSection(section)) return kLinkFailed;
  const phone::MemoryInfo info = model().memory();
  if (used) *used = info.used;
  if (wasted) *wasted = info.wasted;
  if (avail) *avail = info.avail;
  return kLinkOk;
}

extern "C" int UDSDBCompaction(BYTE session) {
  ++g_requests;
  return linkResult(model().compact(session));
}

extern "C" int OBJListRead(int section, void* list) {
  ++g_requests;
  if (const int line = takeLine()) return line;
  const tess::ScopeExit release(releaseLineUnlessInSync);
  const auto cls = classOfSection(section);
  if (!cls || !list) return kLinkFailed;
  auto* ids = static_cast<LinkCategoryIds*>(list);
  // Set before the model is asked, because a refusal still returns kLinkOk and the caller can tell
  // an empty list only by this count.
  ids->count = 0;
  std::vector<std::uint8_t> items;
  if (model().listIds(*cls, &items) != phone::kReplyOk) return kLinkOk;  // the list stays empty
  const std::size_t count = std::min<std::size_t>(items.size(), kLinkMaxCategories);
  std::copy_n(items.begin(), count, ids->ids);
  ids->count = static_cast<std::int32_t>(count);
  return kLinkOk;
}

extern "C" int OBJListReadItem(int section, BYTE itemId, void* name) {
  ++g_requests;
  if (const int line = takeLine()) return line;
  const tess::ScopeExit release(releaseLineUnlessInSync);
  const auto cls = classOfSection(section);
  if (!cls || !name) return kLinkFailed;
  auto* out = static_cast<LinkCategoryName*>(name);
  // An item the model does not give thus reads as success with length 0.
  std::memset(out, 0, sizeof *out);
  std::string text;
  if (model().listName(*cls, itemId, &text) != phone::kReplyOk) return kLinkOk;
  // A name that fills the whole array has no terminator, so length is what bounds it.
  const std::size_t count = std::min<std::size_t>(text.size(), kLinkCategoryNameSize);
  std::memcpy(out->name, text.data(), count);
  out->length = static_cast<std::int32_t>(count);
  return kLinkOk;
}

// itemId is read only when create is 0, to say which item changes; on success it receives the id
// from the model in either case. A null name is passed on as empty text.
extern "C" int OBJListModifyItem(int section, BYTE create, BYTE* itemId, void* name) {
  ++g_requests;
  if (const int line = takeLine()) return line;
  const tess::ScopeExit release(releaseLineUnlessInSync);
  const auto cls = classOfSection(section);
  if (!cls || !itemId) return kLinkFailed;
  std::string text;
  if (name) {
    std::int32_t length = 0;
    std::memcpy(&length, name, 4);
    // The name block is a 4-byte length followed by the characters. The length is clamped before
    // use, so -5 gives an empty name and an oversized one is cut to kLinkCategoryNameSize.
    const auto count = static_cast<std::size_t>(std::clamp<std::int32_t>(length, 0, kLinkCategoryNameSize));
    text.assign(static_cast<const char*>(name) + 4, count);
  }
  std::uint8_t created = 0;
  const auto reply =
      model().modifyList(*cls, create ? std::nullopt : std::optional<std::uint8_t>(*itemId), text, &created);
  // Refusals are not told apart here: even kReplyFull becomes kLinkFailed, and *itemId keeps the
  // value it came with.
  if (reply != phone::kReplyOk) return kLinkFailed;
  *itemId = created;
  return kLinkOk;
}

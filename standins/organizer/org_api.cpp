// orgapi32.dll, the stand-in for the Organizer programming library: every call that the
// Organizer plug-in makes, by ordinal, over the files of org_store.h.
//
// Handles are small numbers, one table per kind. A file is read whole when it opens and is
// written back, atomically, when it closes. Who holds a file is told by a lock file beside
// it: an exclusive open shares it with nobody, a shared one with other shared opens, so a
// file that another program (or another open) holds is "in use".

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/bounded_text.h"
#include "base/handles.h"
#include "base/lazy.h"
#include "contracts/organizer_resources.h"
#include "org_store.h"
#include "orgapi_standin.h"

namespace tess::orgstandin {
namespace {

using namespace orgapi;
namespace fields = organizer;

struct ApiSession {
  HINSTANCE resources = nullptr;
};

struct OpenedFile {
  OrgHandle api = 0;
  std::string path;
  Store store;
  UniqueFileHandle lock;
  std::int32_t mode = kOpenRead;
  bool dirty = false;
};

struct SectionRef {
  OrgHandle file = 0;
  std::size_t section = 0;
  std::optional<std::uint32_t> cursor;  // the record last given by kRecordNext
};

struct RecordRef {
  OrgHandle file = 0;
  std::size_t section = 0;
  std::uint32_t record = 0;
};

struct Injection {
  std::int32_t ordinal = 0;
  std::int32_t remaining = 0;
  std::int32_t error = 0;
};

struct State {
  std::recursive_mutex mutex;  // callbacks may call back into the library
  OrgHandle next = 1;
  std::map<OrgHandle, ApiSession> apis;
  std::map<OrgHandle, OpenedFile> files;
  std::map<OrgHandle, SectionRef> sections;
  std::map<OrgHandle, RecordRef> records;
  std::int32_t lastError = kNoError;
  std::map<std::int32_t, std::int32_t> calls;
  std::int32_t allCalls = 0;
  Injection injection;
};

tess::Lazy<State> g_state;

State& state() { return g_state.get(); }

// Runs one API call: counts it, fails it when a test asked for that, and turns anything
// thrown into the call's failure value.
template <typename R, typename Body>
R guarded(std::int32_t ordinal, R failure, Body&& body) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  ++s.calls[ordinal];
  ++s.allCalls;
  Injection& inj = s.injection;
  if (inj.remaining > 0 && (inj.ordinal == 0 || inj.ordinal == ordinal) && --inj.remaining == 0) {
    s.lastError = inj.error;
    return failure;
  }
  try {
    return body(s);
  } catch (...) {
    s.lastError = kErrNoMemory;
    return failure;
  }
}

template <typename R>
R failWith(State& s, OrgError error, R failure) {
  s.lastError = error;
  return failure;
}

OpenedFile* fileOf(State& s, OrgHandle handle) {
  const auto at = s.files.find(handle);
  return at == s.files.end() ? nullptr : &at->second;
}

Section* sectionOf(State& s, OrgHandle handle, OpenedFile** file = nullptr) {
  const auto at = s.sections.find(handle);
  if (at == s.sections.end()) return nullptr;
  OpenedFile* f = fileOf(s, at->second.file);
  if (!f || at->second.section >= f->store.sections.size()) return nullptr;
  if (file) *file = f;
  return &f->store.sections[at->second.section];
}

// The record of a handle; null once the record was deleted.
Record* recordOf(State& s, OrgHandle handle, Section** section = nullptr, OpenedFile** file = nullptr) {
  const auto at = s.records.find(handle);
  if (at == s.records.end()) return nullptr;
  OpenedFile* f = fileOf(s, at->second.file);
  if (!f || at->second.section >= f->store.sections.size()) return nullptr;
  Section& sec = f->store.sections[at->second.section];
  const auto record = sec.records.find(at->second.record);
  if (record == sec.records.end()) return nullptr;
  if (section) *section = &sec;
  if (file) *file = f;
  return &record->second;
}

OrgHandle newRecordHandle(State& s, OrgHandle file, const OpenedFile& f, const Section& section,
                          std::uint32_t id) {
  const OrgHandle h = s.next++;
  s.records[h] = {file, static_cast<std::size_t>(&section - f.store.sections.data()), id};
  return h;
}

bool writable(State& s, const OpenedFile& f) {
  if (f.mode == kOpenRead || f.store.flag != 0) {
    s.lastError = kErrReadOnly;
    return false;
  }
  return true;
}

std::string lockPath(const std::string& path) { return path + ".lock"; }

bool closeFile(State& s, OrgHandle handle) {
  OpenedFile* f = fileOf(s, handle);
  if (!f) return false;
  bool saved = true;
  if (f->dirty && f->mode != kOpenRead) saved = f->store.save(f->path);
  f->lock.reset();
  DeleteFileA(lockPath(f->path).c_str());  // fails harmlessly while another open shares it
  std::erase_if(s.sections, [&](const auto& e) { return e.second.file == handle; });
  std::erase_if(s.records, [&](const auto& e) { return e.second.file == handle; });
  s.files.erase(handle);
  if (!saved) s.lastError = kErrWriteFailed;
  return saved;
}

// ---- the password prompt, shown only when the caller gave an owner window ----

struct LoginPrompt {
  const char* file;
  char password[128];
};

INT_PTR CALLBACK loginProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* prompt = reinterpret_cast<LoginPrompt*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      SetDlgItemTextA(dialog, ORG_RES_LOGIN_FILE, reinterpret_cast<LoginPrompt*>(lParam)->file);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        GetDlgItemTextA(dialog, ORG_RES_LOGIN_PASSWORD, prompt->password, sizeof prompt->password);
        EndDialog(dialog, IDOK);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      break;
  }
  return FALSE;
}

std::optional<std::string> askPassword(HINSTANCE resources, HWND owner, const std::string& path) {
  if (!owner || !resources || !FindResourceA(resources, organizer::kLoginDialog, MAKEINTRESOURCEA(5)))
    return {};
  LoginPrompt prompt{path.c_str(), {}};
  if (DialogBoxParamA(resources, organizer::kLoginDialog, owner, loginProc,
                      reinterpret_cast<LPARAM>(&prompt)) != IDOK)
    return {};
  return std::string(prompt.password);
}

// ---- records made through the blocks of ordinals 500 to 506 ----

OrgHandle newRecord(std::int32_t ordinal, OrgHandle file, OrgHandle section, const void* const* block,
                    std::initializer_list<std::int32_t> kinds) {
  return guarded(ordinal, OrgHandle{0}, [&](State& s) {
    OpenedFile* f = nullptr;
    Section* sec = sectionOf(s, section, &f);
    if (!sec || !block || f != fileOf(s, file)) return failWith(s, kErrBadArgument, OrgHandle{0});
    if (!writable(s, *f)) return OrgHandle{0};
    if (std::find(kinds.begin(), kinds.end(), sec->kind) == kinds.end())
      return failWith(s, kErrBadArgument, OrgHandle{0});
    const auto* layout = fields::findLayout(sec->kind);

    std::map<std::int32_t, Bytes> values;
    for (std::size_t slot = 0; slot < layout->slots.size(); ++slot) {
      const Field* field = sec->field(layout->slots[slot]);
      if (!block[slot] || !field) continue;
      auto value = valueFromSlot(field->type, block[slot]);
      if (!value) return failWith(s, kErrBadArgument, OrgHandle{0});
      values[field->id] = std::move(*value);
    }
    Record& record = f->store.create(*sec);
    for (auto& [id, value] : values) record.values[id] = std::move(value);
    f->dirty = true;
    return newRecordHandle(s, file, *f, *sec, record.id);
  });
}

}  // namespace
}  // namespace tess::orgstandin

using namespace tess::orgstandin;
using namespace tess::orgapi;

extern "C" {

OrgHandle __stdcall OrgAPIInit(HWND, HINSTANCE resources, std::int32_t, std::int32_t, const char*,
                               const char*, const char*, std::int32_t, long* error) {
  const OrgHandle api = guarded(kInit, OrgHandle{0}, [&](State& s) {
    const OrgHandle h = s.next++;
    s.apis[h] = {resources};
    return h;
  });
  if (error) *error = api ? kNoError : state().lastError;
  return api;
}

std::int32_t __stdcall OrgAPITerm(OrgHandle api) {
  return guarded(kTerm, std::int32_t{0}, [&](State& s) {
    if (!s.apis.contains(api)) return failWith(s, kErrBadArgument, 0);
    std::vector<OrgHandle> open;
    for (const auto& [h, f] : s.files)
      if (f.api == api) open.push_back(h);
    bool saved = true;
    for (const auto h : open) saved = closeFile(s, h) && saved;
    s.apis.erase(api);
    return saved ? 1 : 0;
  });
}

std::int32_t __stdcall OrgAPIVersionText(std::int32_t kind, char* buffer, std::int32_t size) {
  return guarded(kVersionText, std::int32_t{0}, [&](State& s) {
    if (kind != kVersionTextKind || !buffer || size <= 0) return failWith(s, kErrBadArgument, 0);
    tess::copyText({buffer, static_cast<std::size_t>(size)},
                   "Organizer file library 1.0 (Tessaline stand-in)");
    return 1;
  });
}

OrgHandle __stdcall OrgAPIFileOpen(OrgHandle api, HWND owner, const char* name, const char* password,
                                   std::int32_t mode, std::int32_t) {
  return guarded(kFileOpen, OrgHandle{0}, [&](State& s) {
    const auto session = s.apis.find(api);
    if (session == s.apis.end() || !name ||
        (mode != kOpenRead && mode != kOpenWrite && mode != kOpenExclusive))
      return failWith(s, kErrBadArgument, OrgHandle{0});
    const std::string path = name;
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
      return failWith(s, kErrNotFound, OrgHandle{0});
    if (mode != kOpenRead && (attributes & FILE_ATTRIBUTE_READONLY))
      return failWith(s, kErrReadOnly, OrgHandle{0});

    const DWORD share = mode == kOpenExclusive ? 0 : FILE_SHARE_READ | FILE_SHARE_WRITE;
    tess::UniqueFileHandle lock(CreateFileA(lockPath(path).c_str(), GENERIC_READ | GENERIC_WRITE, share,
                                            nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN, nullptr));
    if (!lock && GetLastError() == ERROR_SHARING_VIOLATION) return failWith(s, kErrFileInUse, OrgHandle{0});
    if (!lock && mode != kOpenRead) return failWith(s, kErrReadOnly, OrgHandle{0});

    OrgError error = kNoError;
    auto store = Store::load(path, error);
    if (!store) return failWith(s, error, OrgHandle{0});
    if (store->hasPassword()) {
      std::optional<std::string> given;
      if (password && *password) given = password;
      if (!given) given = askPassword(session->second.resources, owner, path);
      if (!given) return failWith(s, kErrCancelled, OrgHandle{0});
      if (!store->passwordMatches(*given)) return failWith(s, kErrBadPassword, OrgHandle{0});
    }

    const OrgHandle h = s.next++;
    s.files[h] = {api, path, std::move(*store), std::move(lock), mode, false};
    return h;
  });
}

std::int32_t __stdcall OrgAPIFileState(OrgHandle file) {
  return guarded(kFileState, std::int32_t{0}, [&](State& s) {
    const OpenedFile* f = fileOf(s, file);
    return f ? f->store.state : failWith(s, kErrBadArgument, 0);
  });
}

std::int32_t __stdcall OrgAPIFileClose(OrgHandle file) {
  return guarded(kFileClose, std::int32_t{0}, [&](State& s) {
    if (!fileOf(s, file)) return failWith(s, kErrBadArgument, 0);
    return closeFile(s, file) ? 1 : 0;
  });
}

std::int32_t __stdcall OrgAPIGetFileFlag(OrgHandle file, std::int32_t* flag) {
  return guarded(kGetFileFlag, std::int32_t{0}, [&](State& s) {
    const OpenedFile* f = fileOf(s, file);
    if (!f || !flag) return failWith(s, kErrBadArgument, 0);
    *flag = f->store.flag;
    return 1;
  });
}

std::int32_t __stdcall OrgAPISetFileFlag(OrgHandle file, std::int32_t flag) {
  return guarded(kSetFileFlag, std::int32_t{0}, [&](State& s) {
    OpenedFile* f = fileOf(s, file);
    if (!f) return failWith(s, kErrBadArgument, 0);
    if (f->mode == kOpenRead) return failWith(s, kErrReadOnly, 0);
    f->store.flag = flag;
    f->dirty = true;
    return 1;
  });
}

std::int32_t __stdcall OrgAPILastError() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  ++s.calls[kLastError];
  ++s.allCalls;
  return s.lastError;
}

std::int32_t __stdcall OrgAPISectionEnum(OrgHandle file, SectionCallback callback, void* context) {
  return guarded(kSectionEnum, std::int32_t{0}, [&](State& s) {
    const OpenedFile* f = fileOf(s, file);
    if (!f || !callback) return failWith(s, kErrBadArgument, 0);
    std::vector<std::string> names;
    for (const auto& section : f->store.sections) names.push_back(section.name);
    for (const auto& name : names)
      if (!callback(name.c_str(), context)) return 0;
    return 1;
  });
}

std::int32_t __stdcall OrgAPISectionTable(OrgHandle file, OrgSectionEntry* entries, std::int32_t* count) {
  return guarded(kSectionTable, std::int32_t{-1}, [&](State& s) {
    const OpenedFile* f = fileOf(s, file);
    if (!f || !entries || !count || *count < 0) return failWith(s, kErrBadArgument, -1);
    const auto n = std::min<std::size_t>(static_cast<std::size_t>(*count), f->store.sections.size());
    for (std::size_t i = 0; i < n; ++i) {
      const Section& section = f->store.sections[i];
      entries[i] = {};
      tess::copyText(entries[i].title, section.name);
      tess::copyText(entries[i].name, section.name);
      entries[i].flags = section.flags;
    }
    *count = static_cast<std::int32_t>(n);
    return *count;
  });
}

OrgHandle __stdcall OrgAPISectionOpen(OrgHandle file, const char* name) {
  return guarded(kSectionOpen, OrgHandle{0}, [&](State& s) {
    OpenedFile* f = fileOf(s, file);
    if (!f || !name) return failWith(s, kErrBadArgument, OrgHandle{0});
    const Section* section = f->store.section(name);
    if (!section) return failWith(s, kErrNotFound, OrgHandle{0});
    const OrgHandle h = s.next++;
    s.sections[h] = {file, static_cast<std::size_t>(section - f->store.sections.data()), std::nullopt};
    return h;
  });
}

std::int32_t __stdcall OrgAPISectionClose(OrgHandle section) {
  return guarded(kSectionClose, std::int32_t{0},
                 [&](State& s) { return s.sections.erase(section) ? 1 : failWith(s, kErrBadArgument, 0); });
}

std::int32_t __stdcall OrgAPIRecordCount(OrgHandle section) {
  return guarded(kRecordCount, std::int32_t{0}, [&](State& s) {
    const Section* sec = sectionOf(s, section);
    return sec ? static_cast<std::int32_t>(sec->records.size()) : failWith(s, kErrBadArgument, 0);
  });
}

std::int32_t __stdcall OrgAPISectionKind(OrgHandle section) {
  return guarded(kSectionKind, std::int32_t{0}, [&](State& s) {
    const Section* sec = sectionOf(s, section);
    return sec ? sec->kind : failWith(s, kErrBadArgument, 0);
  });
}

std::int32_t __stdcall OrgAPIFieldCount(OrgHandle section) {
  return guarded(kFieldCount, std::int32_t{0}, [&](State& s) {
    const Section* sec = sectionOf(s, section);
    return sec ? static_cast<std::int32_t>(sec->fields.size()) : failWith(s, kErrBadArgument, 0);
  });
}

std::int32_t __stdcall OrgAPIFieldEnum(OrgHandle section, FieldCallback callback, void* context) {
  return guarded(kFieldEnum, std::int32_t{0}, [&](State& s) {
    const Section* sec = sectionOf(s, section);
    if (!sec || !callback) return failWith(s, kErrBadArgument, 0);
    const std::vector<Field> copy = sec->fields;
    for (const auto& field : copy)
      if (!callback(field.name.c_str(), field.id, context)) return 0;
    return 1;
  });
}

std::int32_t __stdcall OrgAPIFieldType(OrgHandle section, std::int32_t id) {
  return guarded(kFieldType, std::int32_t{0}, [&](State& s) {
    const Section* sec = sectionOf(s, section);
    const Field* field = sec ? sec->field(id) : nullptr;
    return field ? static_cast<std::int32_t>(field->type) : failWith(s, kErrNotFound, 0);
  });
}

OrgHandle __stdcall OrgAPIRecordNext(OrgHandle section, std::int32_t which) {
  return guarded(kRecordNext, OrgHandle{0}, [&](State& s) {
    OpenedFile* f = nullptr;
    Section* sec = sectionOf(s, section, &f);
    if (!sec || (which != kFirstRecord && which != kNextRecord))
      return failWith(s, kErrBadArgument, OrgHandle{0});
    SectionRef& ref = s.sections[section];
    const auto at =
        which == kFirstRecord || !ref.cursor ? sec->records.begin() : sec->records.upper_bound(*ref.cursor);
    if (at == sec->records.end()) return OrgHandle{0};
    ref.cursor = at->first;
    return newRecordHandle(s, ref.file, *f, *sec, at->first);
  });
}

std::int32_t __stdcall OrgAPIRecordRelease(OrgHandle record) {
  return guarded(kRecordRelease, std::int32_t{0},
                 [&](State& s) { return s.records.erase(record) ? 1 : failWith(s, kErrBadArgument, 0); });
}

std::uint32_t __stdcall OrgAPIRecordId(OrgHandle record) {
  return guarded(kRecordId, std::uint32_t{0}, [&](State& s) {
    const Record* r = recordOf(s, record);
    return r ? r->id : failWith(s, kErrNotFound, std::uint32_t{0});
  });
}

OrgHandle __stdcall OrgAPIRecordFind(OrgHandle section, const OrgUniqueKey* key) {
  return guarded(kRecordFind, OrgHandle{0}, [&](State& s) {
    OpenedFile* f = nullptr;
    Section* sec = sectionOf(s, section, &f);
    if (!sec || !key) return failWith(s, kErrBadArgument, OrgHandle{0});
    const Record* r = sec->find(*key);
    if (!r) return failWith(s, kErrNotFound, OrgHandle{0});
    return newRecordHandle(s, s.sections[section].file, *f, *sec, r->id);
  });
}

const void* __stdcall OrgAPIFieldGet(OrgHandle record, std::int32_t id) {
  return guarded(kFieldGet, static_cast<const void*>(nullptr), [&](State& s) -> const void* {
    Section* sec = nullptr;
    Record* r = recordOf(s, record, &sec);
    const Field* field = r ? sec->field(id) : nullptr;
    if (!field) return failWith(s, kErrNotFound, nullptr);
    Bytes& value = r->values[id];
    if (value.empty()) value = emptyValue(field->type);
    return value.data();
  });
}

std::int32_t __stdcall OrgAPIMultiTextLength(const void* value) {
  return guarded(kMultiTextLength, std::int32_t{0}, [&](State& s) {
    if (!value) return failWith(s, kErrBadArgument, 0);
    const auto* text = static_cast<const char*>(value);
    std::int32_t length = 0;
    while (text[length]) length += static_cast<std::int32_t>(std::strlen(text + length)) + 1;
    return length + 1;
  });
}

std::int32_t __stdcall OrgAPIFieldPut(OrgHandle record, std::int32_t id, std::int32_t length,
                                      const void* value) {
  return guarded(kFieldPut, std::int32_t{0}, [&](State& s) {
    Section* sec = nullptr;
    OpenedFile* f = nullptr;
    Record* r = recordOf(s, record, &sec, &f);
    if (!r) return failWith(s, kErrNotFound, 0);
    if (!writable(s, *f)) return 0;
    const Field* field = sec->field(id);
    if (!field) return failWith(s, kErrNotFound, 0);
    if (field->type == tess::organizer::kUniqueIdField) return failWith(s, kErrBadArgument, 0);
    auto bytes = valueFromCaller(field->type, length, value);
    if (!bytes) return failWith(s, kErrBadArgument, 0);
    r->values[id] = std::move(*bytes);
    f->dirty = true;
    return 1;
  });
}

std::int32_t __stdcall OrgAPIRecordDelete(OrgHandle record) {
  return guarded(kRecordDelete, std::int32_t{0}, [&](State& s) {
    Section* sec = nullptr;
    OpenedFile* f = nullptr;
    Record* r = recordOf(s, record, &sec, &f);
    if (!r) return failWith(s, kErrNotFound, 0);
    if (!writable(s, *f)) return 0;
    f->store.remove(*sec, r->id);
    f->dirty = true;
    return 1;
  });
}

OrgHandle __stdcall OrgAPINewCalendar(OrgHandle file, OrgHandle section, const void* const* block) {
  return newRecord(kNewCalendar, file, section, block, {tess::organizer::kCalendarKind});
}
OrgHandle __stdcall OrgAPINewToDo(OrgHandle file, OrgHandle section, const void* const* block) {
  return newRecord(kNewToDo, file, section, block, {tess::organizer::kToDoKind});
}
OrgHandle __stdcall OrgAPINewAnniversary(OrgHandle file, OrgHandle section, const void* const* block) {
  return newRecord(kNewAnniversary, file, section, block, {tess::organizer::kAnniversaryKind});
}
OrgHandle __stdcall OrgAPINewCall(OrgHandle file, OrgHandle section, const void* const* block) {
  return newRecord(kNewCall, file, section, block, {tess::organizer::kCallsKind});
}
OrgHandle __stdcall OrgAPINewAddress(OrgHandle file, OrgHandle section, const void* const* block) {
  return newRecord(kNewAddress, file, section, block, {tess::organizer::kAddressKind});
}
OrgHandle __stdcall OrgAPINewNotepad(OrgHandle file, OrgHandle section, const void* const* block) {
  return newRecord(kNewNotepad, file, section, block,
                   {tess::organizer::kNotepadKind, tess::organizer::kOldNotepadKind});
}
OrgHandle __stdcall OrgAPINewPlanner(OrgHandle file, OrgHandle section, const void* const* block) {
  return newRecord(kNewPlanner, file, section, block, {tess::organizer::kPlannerKind});
}

std::int32_t __stdcall OrgAPIAlarmKey(OrgHandle record, OrgUniqueKey* key) {
  return guarded(kAlarmKey, std::int32_t{0}, [&](State& s) {
    const Record* r = recordOf(s, record);
    if (!r || !key) return failWith(s, kErrBadArgument, 0);
    if (!r->alarm) return failWith(s, kErrNotFound, 0);
    *key = *r->alarm;
    return 1;
  });
}

std::int32_t __stdcall OrgAPIAlarmInsert(OrgHandle file, OrgHandle record, const OrgAlarmBlock* alarm) {
  namespace rf = tess::organizer::reminder_field;
  return guarded(kAlarmInsert, std::int32_t{0}, [&](State& s) {
    Section* sec = nullptr;
    OpenedFile* f = nullptr;
    Record* r = recordOf(s, record, &sec, &f);
    if (!r || f != fileOf(s, file) || !alarm || !alarm->lpTime) return failWith(s, kErrBadArgument, 0);
    if (!writable(s, *f)) return 0;
    Section* reminders = f->store.reminder();
    if (!reminders || reminders == sec) return failWith(s, kErrNotFound, 0);

    if (r->alarm) {
      if (const Record* old = reminders->find(*r->alarm)) f->store.remove(*reminders, old->id);
    }
    Record& entry = f->store.create(*reminders);
    auto put = [&](std::int32_t id, std::int32_t length, const void* value) {
      if (const Field* field = reminders->field(id))
        if (auto bytes = valueFromCaller(field->type, length, value ? value : "")) entry.values[id] = *bytes;
    };
    const std::uint32_t hidden = alarm->fDisplay ? 0 : 1;
    put(rf::kOwner, sizeof r->key, &r->key);
    put(rf::kTime, sizeof *alarm->lpTime, alarm->lpTime);
    put(rf::kHidden, sizeof hidden, &hidden);
    put(rf::kOffset, sizeof alarm->uiOffset, &alarm->uiOffset);
    put(rf::kBefore, sizeof alarm->uiBeforeAfter, &alarm->uiBeforeAfter);
    put(rf::kSound, kTextLength, alarm->soundText);
    put(rf::kMessage, kTextLength, alarm->messageText);
    r->alarm = entry.key;
    if (sec->field(tess::organizer::common_field::kAlarmFlag))
      r->values[tess::organizer::common_field::kAlarmFlag] = {1};
    f->dirty = true;
    return 1;
  });
}

void __stdcall OrgStandinFailCall(std::int32_t ordinal, std::int32_t nth, std::int32_t error) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.injection = {ordinal, nth, error};
}

std::int32_t __stdcall OrgStandinCallCount(std::int32_t ordinal) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  return ordinal == 0 ? s.allCalls : s.calls[ordinal];
}

void __stdcall OrgStandinReset() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.calls.clear();
  s.allCalls = 0;
  s.injection = {};
  s.lastError = kNoError;
}

}  // extern "C"

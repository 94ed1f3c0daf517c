// Folder records for the engine's folder list: one per mail folder, the system folders under
// the names the user knows, "($Alarms)" kept out, and the outbox last.

#include <cstring>
#include <string>

#include "base/bounded_text.h"
#include "contracts/notes_folders.h"
#include "notes/email/email_store.h"
#include "notes/email/notes_calls.h"
#include "sdk/support/memory.h"

namespace tess::notes {
namespace {

constexpr int kCreateFolderLine = 3396;
constexpr int kFindFolderLine = 3403;
constexpr int kOpenFolderLine = 3438;
constexpr int kNoInboxLine = 3310;
constexpr int kNoMemoryInboxLine = 3313;
constexpr int kNoMemoryFoldersLine = 3352;

constexpr char kInboxFolder[] = "($Inbox)";
constexpr char kTrashFolder[] = "($Trash)";
constexpr char kAlarmsFolder[] = "($Alarms)";

char* heapText(const std::string& text) {
  auto* copy = static_cast<char*>(HeapAlloc(GetProcessHeap(), 0, text.size() + 1));
  if (copy) std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

// Fills `out` for the folder `name` (kNoFolderRecord for "($Alarms)"); 0 or 4003.
JXStatus MakeFolderRecord(JXFolderRecord* out, const std::string& name, NOTEID folderId, std::int32_t flags) {
  if (name == kAlarmsFolder) return kNoFolderRecord;
  std::string shown = name;
  if (name == kInboxFolder) {
    shown = "Inbox";
    flags = kInboxFolderFlag;
  } else if (name == kTrashFolder) {
    shown = "Trash";
  }
  const std::string id = formatString("0;%ld:%ld", static_cast<long>(folderId), static_cast<long>(flags));
  out->name = heapText(shown);
  out->idText = heapText(id);
  if (!out->name || !out->idText) {
    if (out->name) HeapFree(GetProcessHeap(), 0, out->name);
    if (out->idText) HeapFree(GetProcessHeap(), 0, out->idText);
    out->name = out->idText = nullptr;
    return kJxNoMemory;
  }
  out->category = kCategoryEmail;
  out->flags = flags;
  out->idLength = static_cast<std::int32_t>(id.size());
  return kJxOk;
}

}  // namespace

JXStatus EmailStore::GetFolderGuts(LNViewFolder& folder, JXFolderRecord* out, std::int32_t flags) {
  if (notesCall([&] { return folder.Open(0); }))
    return JXUTErrS(kSourceApi, kOpenFolderLine, "In GetFolderGuts: Could not Find or Open a Folder.",
                    kJxFolderNotFound);
  const JXStatus status = MakeFolderRecord(out, folder.GetName().str(), folder.GetNoteID(), flags);
  notesCall([&] { return folder.Close(); });
  return status;
}

JXStatus EmailStore::GetFolderInfo(LNDatabase& db, const std::string& name, JXFolderRecord* out,
                                   std::int32_t flags, bool create) {
  LNViewFolder folder;
  if (!notesCall([&] { return db.GetViewFolder(name, &folder); })) return GetFolderGuts(folder, out, flags);
  if (!create)
    return JXUTErrS(kSourceApi, kFindFolderLine, "In GetFolderInfo: Could not Find or Open a Folder.",
                    kJxFolderNotFound);
  if (notesCall([&] { return db.CreateFolder(name, &folder); }))
    return JXUTErrS(kSourceApi, kCreateFolderLine, "In GetFolderInfo: Could not Create Folder.",
                    kJxCannotCreateFolder);
  return GetFolderGuts(folder, out, flags);
}

JXStatus EmailStore::BuildFolderList(LNDatabase& db, bool inboxOnly, const EmailEnvironment& env,
                                     HGLOBAL* out) {
  *out = nullptr;
  std::vector<std::string> names;
  if (inboxOnly) {
    names.push_back(kInboxFolder);
  } else {
    std::vector<LNViewFolder> folders;
    if (const auto status = notesCall([&] { return db.GetFolders(&folders); })) {
      traceNotesError("WhatFolders( ) Error - ", status);
      return kJxCannotReadRecord;
    }
    for (const auto& folder : folders) names.push_back(folder.GetName().str());
  }
  // Room for every folder and the outbox.
  const size_t size = offsetof(JXFolderList, records) + (names.size() + 1) * sizeof(JXFolderRecord);
  HGLOBAL memory = nullptr;
  auto* list = static_cast<JXFolderList*>(JXMemAlloc(static_cast<std::uint32_t>(size), &memory));
  if (!list)
    return JXUTErrS(kSourceApi, inboxOnly ? kNoMemoryInboxLine : kNoMemoryFoldersLine,
                    "In WhatFolders: out of memory", kJxNoMemory);
  // Records are filled through a copy: the block's members are not aligned in win64.
  std::int32_t count = 0;
  JXStatus status = kJxOk;
  for (const auto& name : names) {
    JXFolderRecord record{};
    const std::int32_t flags = name == kInboxFolder ? kInboxFolderFlag : kOtherFolderFlag;
    status = GetFolderInfo(db, name, &record, flags, false);
    if (status == kNoFolderRecord) {
      status = kJxOk;
      continue;
    }
    if (status == kJxFolderNotFound && inboxOnly)
      status = JXUTErrS(kSourceApi, kNoInboxLine, "In WhatFolders: Could not Open $Inbox Folder.", status);
    if (status) break;
    std::memcpy(&list->records[count++], &record, sizeof record);
  }
  if (!status) {
    JXFolderRecord outbox{};
    status = MakeFolderRecord(&outbox, env.outboxName, kOutboxFolderId, kOutboxFolderFlag);
    if (!status) std::memcpy(&list->records[count++], &outbox, sizeof outbox);
  }
  std::memcpy(&list->count, &count, sizeof count);
  if (status) {
    freeFolderList(list);
    JXMemFree(memory, list);
    return status;
  }
  GlobalUnlock(memory);
  *out = memory;
  return kJxOk;
}

void freeFolderList(JXFolderList* list) {
  std::int32_t count = 0;
  std::memcpy(&count, &list->count, sizeof count);
  for (std::int32_t i = 0; i < count; ++i) {
    JXFolderRecord record;
    std::memcpy(&record, &list->records[i], sizeof record);
    if (record.name) HeapFree(GetProcessHeap(), 0, record.name);
    if (record.idText) HeapFree(GetProcessHeap(), 0, record.idText);
  }
}

}  // namespace tess::notes

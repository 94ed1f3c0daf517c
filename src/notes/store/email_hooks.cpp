// The email category of the database layer, served by the email store with the session's
// settings.
#include "notes/store/email_hooks.h"

#include <ctime>
#include <string>

#include "notes/session/notes_session.h"
#include "notes/session/notes_status.h"
#include "notes/store/notes_access.h"

namespace tess::notes {

EmailEnvironment emailEnvironment() {
  EmailEnvironment env;
  C_LotusNotes_Global* global = notesGlobal();
  if (!global) return env;
  env.session = notesSessionPointer();
  env.stateFile = global->stateFile;
  env.dataDirectory = global->dataDir;
  env.sessionStart = global->sessionStart;
  if (global->emailEngineStamp != 0) {
    const std::time_t stamp = global->emailEngineStamp;
    if (const std::tm* local = std::localtime(&stamp))
      env.emailStamp = SnapshotTime{local->tm_mon + 1, local->tm_mday, local->tm_year + 1900,
                                    local->tm_hour,    local->tm_min,  local->tm_sec};
  }
  env.recordLimit = global->emailRecordLimit;
  env.verbosity = global->verbosity;
  env.emailForms = global->emailForms;
  env.serverMode = global->serverMode;
  env.canonicalName = notesIni().CanonicalName;
  env.owner = global->owner;
  env.outboxName = global->outboxName;
  env.emailFoldersOk = &notesIni().EmailFoldersOK;
  env.messages = pluginModuleHandle();
  return env;
}

JXStatus VerifyEmailFolders(C_LotusNotes_Access& access, FolderMap* folders) {
  if (!folders) return kJxOk;
  return access.email.VerifyEmailFolders(access.Database(), *folders, emailEnvironment());
}

JXStatus ScanEmailFolders(C_LotusNotes_Access& access, bool slow, FolderMap* folders, C_LotusNotes_Xlate*) {
  FolderMap none;
  // The engine is given control between runs of notes once the translator class can yield.
  return access.email.ScanEmailFolders(slow, folders ? *folders : none, access.Database(), access.unreadList,
                                       access.NotesFound(), nullptr, emailEnvironment());
}

bool IsValidEmailForm(C_LotusNotes_Access& access) {
  return access.email.IsValidEmailForm(access.CurrentNote(), emailEnvironment()) != 0;
}

void ReadFlagInsertCommitted(C_LotusNotes_Access& access, const LNNote& note) {
  access.email.NoteCommitted(note);
}

void ReadFlagRemove(C_LotusNotes_Access& access, NOTEID note) { access.email.NoteDeleted(note); }

JXStatus EmailPutRecord(C_LotusNotes_Access& access) {
  return access.email.PutMail(access.Database(), access.CurrentNote(), access.recipients, emailEnvironment());
}

}  // namespace tess::notes

namespace tess::notes {

constexpr std::int32_t kFolderFlagInbox = 0x100;
constexpr std::int32_t kFolderFlagOutbox = 0x200;

void SetFolderRequest(C_LotusNotes_Access& access, std::int32_t target, std::int32_t flags, std::int32_t source) {
  access.folderRequest.targetFolder = target;
  access.folderRequest.sourceFolder = source;
  access.folderRequest.sendFlag = (flags & kFolderFlagOutbox) != 0;
  access.folderRequest.inboxFlag = (flags & kFolderFlagInbox) != 0;
}

void ClearRecipientList(C_LotusNotes_Access& access) { access.recipients.clear(); }

JXStatus StartEmailImport(C_LotusNotes_Access& access) {
  if (access.Category() != kCategoryEmail) return kJxOk;
  return JXUTErrS(kSourceApi, __LINE__, "The email category is not available", kJxCannotAccessDatabaseApp);
}

JXStatus EndEmailImport(C_LotusNotes_Access&) { return kJxOk; }

JXStatus SetMessageReadFlag(C_LotusNotes_Access& access, std::int32_t) {
  if (access.Category() != kCategoryEmail) return kJxOk;
  return JXUTErrS(kSourceApi, __LINE__, "The email category is not available", kJxCannotAccessDatabaseApp);
}

std::string GetCurrentEntryFolderText(C_LotusNotes_Access&) { return {}; }
std::int32_t GetCurrentNoteFolderId(C_LotusNotes_Access&) { return 0; }
std::string AppendAttachmentNames(C_LotusNotes_Access&, const std::string& body) { return body; }
std::string StripAttachmentNames(const std::string& body) { return body; }

JXStatus WhatFoldersOfMail(C_LotusNotes_Access&, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) {
  return JXUTErrS(kSourceApi, 3280, "In WhatFolders: Could not open Lotus Notes mail database",
                  kJxCannotAccessDatabaseApp);
}

}  // namespace tess::notes

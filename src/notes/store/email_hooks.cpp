// The email category until the email store joins: the category is refused, never half-served.
#include "notes/store/email_hooks.h"

#include <string>

#include "notes/session/notes_session.h"
#include "notes/session/notes_status.h"
#include "notes/store/notes_access.h"

namespace tess::notes {

JXStatus VerifyEmailFolders(C_LotusNotes_Access&, int) { return kJxOk; }

JXStatus ScanEmailFolders(C_LotusNotes_Access&, bool, FolderMap*, C_LotusNotes_Xlate*) {
  return JXUTErrS(kSourceApi, __LINE__, "The email category is not available", kJxCannotAccessDatabaseApp);
}

bool IsValidEmailForm(const LNString& form) {
  const C_LotusNotes_Global* global = notesGlobal();
  if (!global || !global->emailForms) return false;
  return global->emailForms->find("(" + form.str() + ")") != std::string::npos;
}

void ReadFlagInsertCommitted(C_LotusNotes_Access&, const LNNote&) {}
void ReadFlagRemove(C_LotusNotes_Access&, NOTEID) {}

JXStatus EmailPutRecord(C_LotusNotes_Access&) {
  return JXUTErrS(kSourceApi, __LINE__, "The email category is not available", kJxCannotAccessDatabaseApp);
}

}  // namespace tess::notes

namespace tess::notes {

constexpr std::int32_t kFolderFlagInbox = 0x100;
constexpr std::int32_t kFolderFlagOutbox = 0x200;

void SetFolderRequest(C_LotusNotes_Access& access, std::int32_t target, std::int32_t flags,
                      std::int32_t source) {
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

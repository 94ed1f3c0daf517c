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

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

// The email category of the database layer, served by the email store with the session's
// settings.
#include "notes/store/email_hooks.h"

#include <ctime>
#include <string>

#include "base/lazy.h"
#include "notes/address/code_page.h"
#include "notes/email/address_directory.h"
#include "notes/email/mail_rules.h"
#include "notes/email/notes_calls.h"
#include "notes/session/notes_session.h"
#include "notes/session/notes_status.h"
#include "notes/store/notes_access.h"
#include "sdk/support/messages.h"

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
namespace {

constexpr int kWhatFoldersOpenLine = 3280;
// The folder flag that asks for the inbox and outbox alone.
constexpr std::intptr_t kInboxListFlag = 0x1;

NOTEID currentNoteId(C_LotusNotes_Access& access) {
  return access.HasCurrentNote() ? access.CurrentNote().GetNoteID() : 0;
}

}  // namespace

void SetFolderRequest(C_LotusNotes_Access& access, std::int32_t target, std::int32_t flags,
                      std::int32_t source) {
  access.email.SetFolderRequest(target, flags, source);
}

void ClearRecipientList(C_LotusNotes_Access& access) { access.recipients.clear(); }

JXStatus StartEmailImport(C_LotusNotes_Access& access) {
  if (access.Category() == kCategoryEmail) access.email.StartEmailImport(emailEnvironment());
  return kJxOk;
}

JXStatus EndEmailImport(C_LotusNotes_Access& access) {
  if (access.Category() == kCategoryEmail) access.email.EndEmailImport(emailEnvironment());
  return kJxOk;
}

JXStatus SetMessageReadFlag(C_LotusNotes_Access& access, std::int32_t readFlag, NOTEID written) {
  if (access.Category() != kCategoryEmail) return kJxOk;
  const NOTEID note = written ? written : currentNoteId(access);
  if (access.HasCurrentNote() && access.CurrentNote().IsOpen())
    notesCall([&] { return access.CurrentNote().Close(); });
  return access.email.SetMessageReadFlag(access.Database(), note, readFlag, emailEnvironment());
}

std::string GetCurrentEntryFolderText(C_LotusNotes_Access& access) {
  return access.email.GetCurrentEntryFolderText(access.NextIndex());
}

std::string AppendAttachmentNames(C_LotusNotes_Access& access, const std::string& body) {
  if (!access.HasCurrentNote()) return body;
  return access.email.AppendAttachmentNames(access.CurrentNote(), body).value_or(body);
}

std::string StripAttachmentNames(C_LotusNotes_Access& access, const std::string& body) {
  std::string text = body;
  if (access.HasCurrentNote()) access.email.StripAttachmentNames(access.CurrentNote(), text);
  return text;
}

JXStatus WhatFoldersOfMail(C_LotusNotes_Access& access, std::intptr_t listFlag, std::intptr_t category,
                           std::intptr_t folderFlags, std::intptr_t memory) {
  auto* out = reinterpret_cast<HGLOBAL*>(memory);
  const bool inboxOnly = (folderFlags & kInboxListFlag) && category == kCategoryEmail;
  if (listFlag != 0 && !inboxOnly) return kJxOk;
  if (out) *out = nullptr;
  const C_LotusNotes_Global* global = notesGlobal();
  const JXStatus opened = global && global->serverMode
                              ? access.OpenCategory(0, kCategoryEmail, 0, nullptr, kOpenFolders)
                              : access.openDatabase(nullptr, nullptr);
  if (opened != kJxOk)
    return JXUTErrS(kSourceApi, kWhatFoldersOpenLine,
                    "In WhatFolders: Could not open Lotus Notes mail database", opened);
  HGLOBAL list = nullptr;
  const JXStatus built =
      access.email.BuildFolderList(access.Database(), inboxOnly, emailEnvironment(), &list);
  if (!global || !global->serverMode) notesCall([&] { return access.Database().Close(); });
  if (built != kJxOk) return built;
  if (out)
    *out = list;
  else if (list)
    GlobalFree(list);
  return kJxOk;
}

}  // namespace tess::notes

namespace tess::notes {
namespace {

constexpr int kMessageSize = 512;

// The directory library is loaded once, when the first address needs it.
tess::Lazy<NotesNameDirectory> g_nameDirectory;

NotesNameDirectory& nameDirectory() { return g_nameDirectory.get(); }

std::string privateNotesIni() {
  const C_LotusNotes_Global* global = notesGlobal();
  return global ? BuildPath(global->configDir, "Notes.ini").value_or("") : std::string();
}

Canonicalize sessionCanonical() {
  return [](const std::string& name) {
    LNNotesSession* session = notesSessionPointer();
    LNString out;
    if (!session || notesCall([&] { return session->CanonicalizeName(name, &out); })) return name;
    return out.str();
  };
}

}  // namespace

std::string engineAddresses(const std::string& notesList) {
  LNNotesSession* session = notesSessionPointer();
  if (!session) return {};
  NotesAddressDirectory directory(*session, privateNotesIni(), nameDirectory());
  const C_LotusNotes_Global* global = notesGlobal();
  const std::string dump = global && global->dumpPath ? *global->dumpPath : std::string();
  return ConvertAddressList(ansiCodePage(), notesList, directory, dump);
}

std::string notesAddresses(const std::string& engineText) {
  return addressListToNotes(ansiCodePage(), engineText, sessionCanonical());
}

std::string adjustedAddresses(const std::string& engineText) {
  LNNotesSession* session = notesSessionPointer();
  if (!session) return engineText;
  NotesAddressDirectory directory(*session, privateNotesIni(), nameDirectory());
  return adjustAddressList(ansiCodePage(), engineText, directory, sessionCanonical());
}

JXStatus SendCompletionNotice(C_LotusNotes_Access& access, const std::string& recipient) {
  if (!access.HasCurrentNote()) return kJxOk;
  SYSTEMTIME local;
  GetLocalTime(&local);
  const LocalTime now{local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond};
  return access.email.CreateReply(access.Database(), access.CurrentNote(), recipient, now,
                                  emailEnvironment());
}

std::string mailMessage(int number) {
  char text[kMessageSize] = {};
  HMODULE module = pluginModuleHandle();
  JXLoadMsg(&module, number, text, kMessageSize);
  return text;
}

}  // namespace tess::notes

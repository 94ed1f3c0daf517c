// The places where the database layer hands the email category to the email store: the folder
// check and scan, the form filter, the read-flag map and the mail steps of a record write.
#pragma once

#include <cstdint>
#include <string>

#include "contracts/jx_status.h"
#include "lncpp.h"
#include "notes/email/email_store.h"
#include "notes/store/folder_map.h"

namespace tess::notes {

class C_LotusNotes_Access;
class C_LotusNotes_Xlate;

// The email store's view of the session: the state object's settings and files.
EmailEnvironment emailEnvironment();

JXStatus VerifyEmailFolders(C_LotusNotes_Access& access, FolderMap* folders);
JXStatus ScanEmailFolders(C_LotusNotes_Access& access, bool slow, FolderMap* folders,
                          C_LotusNotes_Xlate* translator);
// Whether the current note is mail (by its form, or a posted date without one).
bool IsValidEmailForm(C_LotusNotes_Access& access);
void ReadFlagInsertCommitted(C_LotusNotes_Access& access, const LNNote& note);
void ReadFlagRemove(C_LotusNotes_Access& access, NOTEID note);
// The mail steps after the note was saved: sending, folder moves, return receipts.
JXStatus EmailPutRecord(C_LotusNotes_Access& access);

// Mail address lists between the engine's comma text and Notes name lists, converted with the
// session's names and the directory of the user's mail server.
std::string engineAddresses(const std::string& notesList);
std::string notesAddresses(const std::string& engineText);
std::string adjustedAddresses(const std::string& engineText);
// The notice that the current note, a task, is complete, sent to `recipient`; the status of
// sending it.
JXStatus SendCompletionNotice(C_LotusNotes_Access& access, const std::string& recipient);
// A message text of the plug-in's string table.
std::string mailMessage(int number);

}  // namespace tess::notes

namespace tess::notes {

// The email store's side of an import and of a record.
void SetFolderRequest(C_LotusNotes_Access& access, std::int32_t target, std::int32_t flags,
                      std::int32_t source);
void ClearRecipientList(C_LotusNotes_Access& access);
JXStatus StartEmailImport(C_LotusNotes_Access& access);
JXStatus EndEmailImport(C_LotusNotes_Access& access);
// Marks note `written` (0: the current note) read or unread; never fails.
JXStatus SetMessageReadFlag(C_LotusNotes_Access& access, std::int32_t readFlag, NOTEID written = 0);
std::string GetCurrentEntryFolderText(C_LotusNotes_Access& access);
// The names of the current note's attachments added to, or removed from, a body text.
std::string AppendAttachmentNames(C_LotusNotes_Access& access, const std::string& body);
std::string StripAttachmentNames(C_LotusNotes_Access& access, const std::string& body);
// The engine's folder list (the inbox and outbox alone, or every folder); `memory` is where the
// block's handle goes.
JXStatus WhatFoldersOfMail(C_LotusNotes_Access& access, std::intptr_t listFlag, std::intptr_t category,
                           std::intptr_t folderFlags, std::intptr_t memory);

}  // namespace tess::notes

// The places where the database layer hands the email category to the email store: the folder
// check and scan, the form filter, the read-flag map and the mail steps of a record write.
#pragma once

#include "contracts/jx_status.h"
#include "lncpp.h"
#include "notes/store/folder_map.h"

namespace tess::notes {

class C_LotusNotes_Access;
class C_LotusNotes_Xlate;

JXStatus VerifyEmailFolders(C_LotusNotes_Access& access, int mode);
JXStatus ScanEmailFolders(C_LotusNotes_Access& access, bool slow, FolderMap* folders, C_LotusNotes_Xlate* translator);
bool IsValidEmailForm(const LNString& form);
void ReadFlagInsertCommitted(C_LotusNotes_Access& access, const LNNote& note);
void ReadFlagRemove(C_LotusNotes_Access& access, NOTEID note);
// The mail steps after the note was saved: sending, folder moves, return receipts.
JXStatus EmailPutRecord(C_LotusNotes_Access& access);

}  // namespace tess::notes

// Read marks of written notes: the user's unread list gains or loses the note.

#include "notes/email/email_store.h"
#include "notes/email/notes_calls.h"

namespace tess::notes {
namespace {

void traceWrite(const EmailEnvironment& env, const char* text) {
  if (env.verbosity & kTraceWriteErrors) JXUTTrace0(text);
}

}  // namespace

JXStatus EmailStore::SetMessageReadFlag(LNDatabase& db, std::uint32_t noteId, int read,
                                        const EmailEnvironment& env) {
  if (request_.send || noteId == 0) return kJxOk;
  const LNString user = env.serverMode ? LNString(env.canonicalName)
                        : env.session  ? env.session->GetUserName()
                                       : LNString();
  LNNoteArray unread;
  const LNSTATUS got = notesCall([&] { return db.GetUnreadList(user, &unread, 0); });
  // A user who has no list yet has read everything.
  if (got && got != LNERR_NO_UNREAD_LIST) {
    traceWrite(env, "SetMessageReadFlag(): Error Updating Read Flag Array.");
    return kJxOk;
  }
  notesCall([&] { return db.UpdateUnreadList(user); });

  const bool listed = unread.Contains(noteId);
  if (listed && read == 1) {
    unread.Remove(noteId);
  } else if (!listed && read == 0) {
    LNNote note;
    if (notesCall([&] { return db.GetNote(noteId, &note); })) {
      traceWrite(env, "SetMessageReadFlag(): Error Adding Note from Read Flag Array.");
      return kJxOk;
    }
    unread.Add(note);
  } else {
    return kJxOk;
  }
  if (notesCall([&] { return db.SetUnreadList(user, unread, 1); }))
    traceWrite(env, listed ? "SetMessageReadFlag(): Error Removing Note from Read Flag Array."
                           : "SetMessageReadFlag(): Error Updating Read Flag Array.");
  return kJxOk;
}

}  // namespace tess::notes

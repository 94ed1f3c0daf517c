// The mail steps of a written note: sending what goes to the outbox, filing what goes to a
// folder, answering a requested return receipt, and the notice that a task is complete.

#include <algorithm>

#include "base/bounded_text.h"
#include "notes/email/email_store.h"
#include "notes/email/notes_calls.h"
#include "sdk/support/messages.h"

namespace tess::notes {
namespace {

constexpr char kMailBox[] = "mail.box";
constexpr char kReturnReceiptForm[] = "Return Receipt";
constexpr size_t kMaxNameCompared = 200;
constexpr int kMessageSize = 512;

// A failure of one of the steps below, carried out to PutMail's report.
struct MailFailure {
  LNSTATUS status;
};

void check(LNSTATUS status) {
  if (status) throw MailFailure{status};
}

std::vector<std::string> textEntries(const LNNote& note, const char* name) {
  LNItem item;
  if (!note.HasItem(name) || notesCall([&] { return note.GetItem(name, &item); })) return {};
  return item.texts();
}

std::string firstText(const LNNote& note, const char* name, const std::string& fallback = "") {
  const auto entries = textEntries(note, name);
  return entries.empty() ? fallback : entries.front();
}

std::string withoutLeadingBlanks(std::string text) {
  text.erase(0, text.find_first_not_of(' '));
  return text;
}

void putText(LNNote& note, const char* name, std::vector<std::string> entries,
             LNITEMFLAGS flags = LNITEMFLAGS_SUMMARY) {
  check(notesCall([&] {
    return note.CreateItem(LNItem::Text(name, std::move(entries), flags), LNITEMOPTION_DELETE_APPEND);
  }));
}

void putTime(LNNote& note, const char* name, const LNDatetime& time) {
  check(notesCall([&] {
    return note.CreateItem(LNItem::Datetimes(name, {time}, LNITEMFLAGS_SUMMARY), LNITEMOPTION_DELETE_APPEND);
  }));
}

LNDatetime now(const EmailEnvironment& env) {
  return env.session ? env.session->GetCurrentDatetime() : LNDatetime();
}

// A message text with each "%s" replaced by the next argument.
std::string message(const EmailEnvironment& env, int number, std::initializer_list<std::string> arguments) {
  char text[kMessageSize] = {};
  HMODULE module = env.messages;
  JXLoadMsg(&module, number, text, kMessageSize);
  std::string out = text;
  size_t at = 0;
  for (const auto& argument : arguments) {
    at = out.find("%s", at);
    if (at == std::string::npos) break;
    out.replace(at, 2, argument);
    at += argument.size();
  }
  return out;
}

void openMailBox(const LNDatabase& db, const EmailEnvironment& env, LNDatabase* box) {
  if (!env.session) throw MailFailure{LNERR_NO_SESSION};
  check(notesCall([&] { return env.session->GetDatabase(kMailBox, box, db.GetServer()); }));
  check(notesCall([&] { return box->Open(0); }));
}

}  // namespace

std::string completionTimeText(const LocalTime& t) {
  const int hour = t.hour % 12 == 0 ? 12 : t.hour % 12;
  return formatString("%d/%d/%02d %d:%02d:%02d %s", t.month, t.day, t.year % 100, hour, t.minute, t.second,
                      t.hour < 12 ? "AM" : "PM");
}

bool namesSameUser(std::string_view user, std::string_view from) {
  const auto commonName = [](std::string_view name) {
    const size_t start = name.find_first_not_of(' ');
    name = start == std::string_view::npos ? std::string_view() : name.substr(start);
    name = name.substr(0, kMaxNameCompared);
    if (name.substr(0, 3) == "CN=") name = name.substr(0, name.find('/'));
    return name;
  };
  return commonName(user) == commonName(from);
}

int EmailStore::IsSentByCurrentUser(const LNDocument& note, const EmailEnvironment& env) const {
  if (!env.session) return 0;
  return namesSameUser(env.session->GetUserName().str(), firstText(note, "From")) ? 1 : 0;
}

JXStatus EmailStore::PutMail(LNDatabase& db, LNDocument& note, std::vector<std::string>& recipients,
                             const EmailEnvironment& env) {
  try {
    if (request_.send) return sendMail(db, note, recipients, env);
    fileMail(db, note);
    if (firstText(note, "ReturnReceipt") == "1") sendReturnReceipt(db, note, env);
    return kJxOk;
  } catch (const MailFailure& failure) {
    traceNotesError("PutRecord( ) Error - ", failure.status);
  } catch (LNSTATUS status) {
    traceNotesError("PutRecord( ) Error - ", status);
  }
  return kJxCannotWriteRecord;
}

JXStatus EmailStore::sendMail(LNDatabase& db, LNDocument& note, std::vector<std::string>& recipients,
                              const EmailEnvironment& env) {
  if (recipients.empty()) {
    // The list as the engine's address text gave it, written back as a names list.
    for (const auto& entry : textEntries(note, "SendTo")) recipients.push_back(withoutLeadingBlanks(entry));
    if (!recipients.empty()) putText(note, "SendTo", recipients, LNITEMFLAGS_SUMMARY | LNITEMFLAGS_NAMES);
    check(notesCall([&] { return note.Save(0); }));
  }
  if (recipients.empty()) return kJxOk;
  if (!env.serverMode) {
    check(notesCall([&] { return note.SendTo(recipients, 0); }));
    return kJxOk;
  }
  LNDatabase box;
  openMailBox(db, env, &box);
  LNDocument copy;
  check(notesCall([&] { return note.CopyToDatabase(box, &copy); }));
  std::vector<std::string> all = recipients;
  for (const char* list : {"CopyTo", "BlindCopyTo"})
    for (const auto& entry : textEntries(note, list)) all.push_back(withoutLeadingBlanks(entry));
  putText(copy, "Recipients", all);
  if (copy.HasItem("From")) check(notesCall([&] { return copy.DeleteItem("From"); }));
  putText(copy, "From", {env.owner}, LNITEMFLAGS_SUMMARY | LNITEMFLAGS_NAMES);
  check(notesCall([&] { return copy.Save(0); }));
  notesCall([&] { return copy.Close(); });
  notesCall([&] { return box.Close(); });
  return kJxOk;
}

JXStatus EmailStore::fileMail(LNDatabase& db, LNDocument& note) {
  if (request_.targetFolderId) {
    LNViewFolder target;
    check(notesCall([&] { return db.GetViewFolder(static_cast<NOTEID>(request_.targetFolderId), &target); }));
    check(notesCall([&] { return target.AddDocument(note); }));
  }
  if (request_.sourceFolderId && request_.sourceFolderId != request_.targetFolderId) {
    LNViewFolder source;
    check(notesCall([&] { return db.GetViewFolder(static_cast<NOTEID>(request_.sourceFolderId), &source); }));
    check(notesCall([&] { return source.RemoveDocument(note); }));
  }
  return kJxOk;
}

JXStatus EmailStore::sendReturnReceipt(LNDatabase& db, LNDocument& note, const EmailEnvironment& env) {
  if (env.serverMode) {
    LNDatabase box;
    openMailBox(db, env, &box);
    LNDocument receipt;
    check(notesCall([&] { return box.CreateDocument(&receipt, kReturnReceiptForm); }));
    putText(receipt, "Recipients", textEntries(note, "From"), LNITEMFLAGS_SUMMARY | LNITEMFLAGS_NAMES);
    putText(receipt, "Subject", {firstText(note, "Subject")});
    putText(receipt, "DeliveryReport", {firstText(note, "DeliveryReport", "N")});
    putText(receipt, "IntendedRecipient", {env.owner});
    putTime(receipt, "DeliveryDate", now(env));
    putTime(receipt, "PostedDate", now(env));
    putText(receipt, "From", {env.owner}, LNITEMFLAGS_SUMMARY | LNITEMFLAGS_NAMES);
    check(notesCall([&] { return receipt.Save(0); }));
    notesCall([&] { return receipt.Close(); });
    notesCall([&] { return box.Close(); });
  } else {
    // A receipt of one's own mail tells nobody anything.
    if (IsSentByCurrentUser(note, env)) return kJxOk;
    LNDocument reply;
    check(notesCall([&] { return note.CreateReplyMessage(&reply, 0); }));
    putText(reply, "Form", {kReturnReceiptForm});
    putText(reply, "IntendedRecipient", {env.session ? env.session->GetUserName().str() : std::string()});
    putTime(reply, "DeliveryDate", now(env));
    check(notesCall([&] { return reply.Send(); }));
  }
  putText(note, "ReturnReceipt", {"0"});
  check(notesCall([&] { return note.Save(0); }));
  return kJxOk;
}

JXStatus EmailStore::CreateReply(LNDatabase& db, LNDocument& task, const std::string& recipient,
                                 const LocalTime& localTime, const EmailEnvironment& env) {
  try {
    const std::string time = completionTimeText(localTime);
    LNDocument reply;
    check(notesCall([&] { return db.CreateDocument(&reply); }));
    check(notesCall([&] { return reply.MakeResponse(task); }));
    if (!task.IsOpen()) check(notesCall([&] { return task.Open(0); }));
    std::string subject = firstText(task, "Subject");
    if (subject.empty()) subject = message(env, kJxMsgUnnamedTask, {});
    putText(reply, "Subject", {message(env, kJxMsgTaskCompleteAsOf, {subject, time})});
    putText(reply, "Body", {message(env, kJxMsgCompletedTask, {subject})});
    putText(reply, "Form", {"Reply"});
    const LNSTATUS sent = notesCall([&] { return reply.SendTo({recipient}, 0); });
    notesCall([&] { return reply.Save(0); });
    notesCall([&] { return reply.Close(); });
    return static_cast<JXStatus>(sent);
  } catch (const MailFailure& failure) {
    return static_cast<JXStatus>(failure.status);
  }
}

}  // namespace tess::notes

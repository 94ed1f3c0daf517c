// Written mail: read marks, the email-form filter, attachment markers, sending, filing, return
// receipts and the task completion notice.

#include "email_fixture.h"

namespace tess::test {
namespace {

using MailNotes = EmailStoreTest;

TEST_F(MailNotes, ReadMarksChangeTheUsersUnreadListExceptWhileSending) {
  auto mail = openFixtureMail();
  EXPECT_EQ(store.SetMessageReadFlag(mail, 24, 1, env), kJxOk);
  EXPECT_EQ(store.SetMessageReadFlag(mail, 20, 0, env), kJxOk);
  auto unread = unreadOf(mail);
  EXPECT_FALSE(unread.Contains(24));
  EXPECT_TRUE(unread.Contains(20));
  EXPECT_TRUE(unread.Contains(28));

  store.SetFolderRequest(9999, notes::kOutboxFolderFlag, 0);
  store.SetMessageReadFlag(mail, 32, 0, env);
  EXPECT_FALSE(unreadOf(mail).Contains(32));

  // Server mode marks the mail file owner's list.
  store.BeginRecord();
  env.serverMode = true, env.canonicalName = "CN=Owner/O=Acme";
  store.SetMessageReadFlag(mail, 32, 0, env);
  LNNoteArray owners;
  ASSERT_EQ(mail.GetUnreadList("CN=Owner/O=Acme", &owners), LNNOERROR);
  EXPECT_TRUE(owners.Contains(32));
}

TEST_F(MailNotes, OnlyTheEmailFormsAreMail) {
  emptyDatabase("mail\\jsmith");
  LNDatabase mail = open("mail\\jsmith");
  const auto document = [&](const std::vector<LNItem>& items) {
    LNDocument doc;
    mail.CreateDocument(&doc);
    for (const auto& item : items) doc.CreateItem(item);
    doc.Save();
    doc.Close();
    return doc;
  };
  LNDatetime posted = at(2001, 3, 3, 7, 45, 0);
  auto memo = document({LNItem::Text("Form", {"Memo"})});
  auto reply = document({LNItem::Text("Form", {"Reply"})});
  auto noForm = document({LNItem::Datetimes("PostedDate", {posted})});
  auto appointment = document({LNItem::Text("Form", {"Appointment"})});
  auto nothing = document({});
  EXPECT_EQ(store.IsValidEmailForm(memo, env), 1);
  EXPECT_EQ(store.IsValidEmailForm(reply, env), 1);
  EXPECT_EQ(store.IsValidEmailForm(noForm, env), 1);
  EXPECT_EQ(store.IsValidEmailForm(appointment, env), 0);
  EXPECT_EQ(store.IsValidEmailForm(nothing, env), 0);
  env.emailForms.reset();
  EXPECT_EQ(store.IsValidEmailForm(memo, env), 0);
}

TEST_F(MailNotes, AttachmentNamesFollowTheBodyAndAreTakenOffAgain) {
  emptyDatabase("mail\\jsmith");
  LNDatabase mail = open("mail\\jsmith");
  LNDocument with, without;
  mail.CreateDocument(&with);
  with.CreateItem(LNItem::RichText("Body", "See these.", {"menu.txt", "map.png"}));
  mail.CreateDocument(&without);
  without.CreateItem(LNItem::RichText("Body", "Plain."));

  EXPECT_EQ(store.AppendAttachmentNames(with, "See these."), "See these.<<menu.txt>><<map.png>>");
  EXPECT_FALSE(store.AppendAttachmentNames(without, "Plain."));

  std::string text = "A<<menu.txt>>B<<map.png>> and << no end";
  store.StripAttachmentNames(with, text);
  EXPECT_EQ(text, "AB and << no end");
  text = "keep <<this>>";
  store.StripAttachmentNames(without, text);
  EXPECT_EQ(text, "keep <<this>>");
}

// A memo written by the import, saved, ready for the mail steps.
class MailWrites : public EmailStoreTest {
 protected:
  LNDocument written(LNDatabase& mail, const std::vector<LNItem>& items) {
    LNDocument doc;
    mail.CreateDocument(&doc, "Memo");
    for (const auto& item : items) doc.CreateItem(item, LNITEMOPTION_DELETE_APPEND);
    doc.Save();
    return doc;
  }
  std::vector<std::string> recipients;
};

TEST_F(MailWrites, AMemoForTheOutboxIsSentToItsRecipients) {
  auto mail = openFixtureMail();
  auto doc = written(mail, {LNItem::Text("SendTo", {" ann@example.com", "CN=Bo Li/O=Acme"}),
                            LNItem::Text("Subject", {"Hello"}), LNItem::Text("ReturnReceipt", {"1"})});
  store.SetFolderRequest(notes::kOutboxFolderId, notes::kOutboxFolderFlag, 0);
  ASSERT_EQ(store.PutMail(mail, doc, recipients, env), kJxOk);
  EXPECT_EQ(recipients, (std::vector<std::string>{"ann@example.com", "CN=Bo Li/O=Acme"}));

  auto box = mailBox();
  const auto sent = documentsOf(box);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(textsOf(sent[0], "Recipients"), recipients);
  EXPECT_EQ(sent[0].GetItemText("Subject").str(), "Hello");
  EXPECT_EQ(sent[0].GetItemText("ReturnReceipt").str(), "1");  // the receipt is asked of the reader
  // Sent mail is filed nowhere.
  EXPECT_EQ(folderEntries(mail, kInbox).size(), 4u);
}

TEST_F(MailWrites, OnAServerTheMailBoxCopyCarriesEveryRecipientAndTheOwner) {
  auto mail = openFixtureMail();
  env.serverMode = true, env.owner = "CN=Owner/O=Acme";
  auto doc = written(
      mail, {LNItem::Text("CopyTo", {"cc@example.com"}), LNItem::Text("BlindCopyTo", {" bcc@example.com"}),
             LNItem::Text("From", {"CN=John Smith/OU=Sales/O=Acme"})});
  recipients = {"to@example.com"};
  store.SetFolderRequest(notes::kOutboxFolderId, notes::kOutboxFolderFlag, 0);
  ASSERT_EQ(store.PutMail(mail, doc, recipients, env), kJxOk);
  auto box = mailBox();  // the mail database is local here: its box is the session's own
  const auto sent = documentsOf(box);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(textsOf(sent[0], "Recipients"),
            (std::vector<std::string>{"to@example.com", "cc@example.com", "bcc@example.com"}));
  EXPECT_EQ(textsOf(sent[0], "From"), (std::vector<std::string>{"CN=Owner/O=Acme"}));
}

TEST_F(MailWrites, AFiledMemoMovesBetweenFolders) {
  auto mail = openFixtureMail();
  LNNote n20;
  mail.GetNote(20, &n20);
  LNDocument doc(n20);
  doc.Open();
  store.SetFolderRequest(kProjects, 0, kInbox);
  ASSERT_EQ(store.PutMail(mail, doc, recipients, env), kJxOk);
  EXPECT_EQ(folderEntries(mail, kInbox), (std::vector<NOTEID>{24, 28, 32}));
  EXPECT_EQ(folderEntries(mail, kProjects), (std::vector<NOTEID>{36, 20}));

  store.SetFolderRequest(77, 0, 0);  // a target that is gone fails the write
  EXPECT_EQ(store.PutMail(mail, doc, recipients, env), kJxCannotWriteRecord);
}

TEST_F(MailWrites, AReturnReceiptIsSentOnceAndNeverForOnesOwnMail) {
  auto mail = openFixtureMail();
  auto doc = written(mail, {LNItem::Text("From", {"CN=Jane Doe/O=Acme"}), LNItem::Text("Subject", {"Lunch"}),
                            LNItem::Text("ReturnReceipt", {"1"})});
  store.SetFolderRequest(kInbox, notes::kInboxFolderFlag, 0);
  ASSERT_EQ(store.PutMail(mail, doc, recipients, env), kJxOk);
  EXPECT_EQ(doc.GetItemText("ReturnReceipt").str(), "0");
  ASSERT_EQ(store.PutMail(mail, doc, recipients, env), kJxOk);

  auto box = mailBox();
  auto sent = documentsOf(box);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].GetItemText("Form").str(), "Return Receipt");
  EXPECT_EQ(textsOf(sent[0], "Recipients"), (std::vector<std::string>{"CN=Jane Doe/O=Acme"}));
  EXPECT_EQ(sent[0].GetItemText("IntendedRecipient").str(), kUser);

  auto own = written(
      mail, {LNItem::Text("From", {"CN=John Smith/OU=Sales/O=Acme"}), LNItem::Text("ReturnReceipt", {"1"})});
  ASSERT_EQ(store.PutMail(mail, own, recipients, env), kJxOk);
  EXPECT_EQ(documentsOf(box).size(), 1u);
}

TEST_F(MailWrites, OnAServerTheReceiptComesFromTheOwner) {
  auto mail = openFixtureMail();
  env.serverMode = true, env.owner = "CN=Owner/O=Acme";
  auto doc = written(mail, {LNItem::Text("From", {"CN=Jane Doe/O=Acme"}), LNItem::Text("Subject", {"Lunch"}),
                            LNItem::Text("ReturnReceipt", {"1"})});
  ASSERT_EQ(store.PutMail(mail, doc, recipients, env), kJxOk);
  auto box = mailBox();
  const auto sent = documentsOf(box);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].GetItemText("Form").str(), "Return Receipt");
  EXPECT_EQ(sent[0].GetItemText("DeliveryReport").str(), "N");
  EXPECT_EQ(sent[0].GetItemText("IntendedRecipient").str(), "CN=Owner/O=Acme");
  EXPECT_EQ(textsOf(sent[0], "Recipients"), (std::vector<std::string>{"CN=Jane Doe/O=Acme"}));
  EXPECT_TRUE(sent[0].HasItem("PostedDate"));
  EXPECT_EQ(doc.GetItemText("ReturnReceipt").str(), "0");
}

TEST_F(MailWrites, ACompletedTaskTellsItsSender) {
  auto mail = openFixtureMail();
  LNDocument task;
  mail.CreateDocument(&task, "Task");
  task.CreateItem(LNItem::Text("Subject", {"Send the report"}));
  task.Save();
  ASSERT_EQ(store.CreateReply(mail, task, "CN=Jane Doe/O=Acme", {2001, 3, 14, 12, 30, 0}, env), kJxOk);

  auto box = mailBox();
  const auto sent = documentsOf(box);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].GetItemText("Subject").str(),
            "Task: Send the report is complete as of 3/14/01 12:30:00 PM");
  EXPECT_EQ(sent[0].GetItemText("Body").str(), "I have completed task: Send the report.");
  EXPECT_EQ(sent[0].GetItemText("Form").str(), "Reply");
  EXPECT_EQ(textsOf(sent[0], "Recipients"), (std::vector<std::string>{"CN=Jane Doe/O=Acme"}));
  EXPECT_TRUE(sent[0].IsResponse());

  LNDocument unnamed;
  mail.CreateDocument(&unnamed, "Task");
  unnamed.Save();
  store.CreateReply(mail, unnamed, "CN=Jane Doe/O=Acme", {2001, 3, 14, 0, 30, 5}, env);
  bool found = false;
  for (const auto& doc : documentsOf(box))
    found = found ||
            doc.GetItemText("Subject").str() == "Task: <Unnamed Task> is complete as of 3/14/01 12:30:05 AM";
  EXPECT_TRUE(found);
}

TEST(CompletionTime, IsATwelveHourClock) {
  const struct {
    notes::LocalTime time;
    const char* text;
  } cases[] = {
      {{2001, 3, 14, 12, 30, 0}, "3/14/01 12:30:00 PM"},
      {{2001, 3, 14, 0, 30, 0}, "3/14/01 12:30:00 AM"},
      {{2009, 11, 2, 23, 5, 9}, "11/2/09 11:05:09 PM"},
      {{2000, 1, 1, 9, 0, 0}, "1/1/00 9:00:00 AM"},
  };
  for (const auto& [time, text] : cases) EXPECT_EQ(notes::completionTimeText(time), text);
}

TEST(SentByCurrentUser, ComparesTheCommonNamesOfCanonicalNames) {
  const struct {
    const char* user;
    const char* from;
    bool same;
  } cases[] = {
      {"CN=John Smith/O=Acme", "CN=John Smith/OU=Sales/O=Acme", true},
      {"CN=John Smith/O=Acme", "  CN=John Smith/O=Other", true},
      {"CN=John Smith/O=Acme", "CN=Jane Smith/O=Acme", false},
      {"John Smith", "John Smith", true},
      {"John Smith/Acme", "John Smith/Other", false},
      {"CN=John Smith/O=Acme", "", false},
  };
  for (const auto& [user, from, same] : cases) EXPECT_EQ(notes::namesSameUser(user, from), same) << from;
}

}  // namespace
}  // namespace tess::test

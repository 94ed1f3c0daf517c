// Databases as the Notes translator reaches them: opening, searching, changes since a time,
// deletion stubs, responses and what a damaged file does.

#include <windows.h>

#include <filesystem>

#include "base/bounded_text.h"
#include "notes_fixture.h"

namespace tess::test {
namespace {

using NotesDatabase = NotesSession;

// Drives databases through a session: opening, storing items, searching, listing changes,
// deleting, and recovering from failures and journals. Tests that care about what reached the disk
// end the session and read the file back through a new one. The fixture makes failing calls throw
// their status; thrownBy catches it and hands it back as a value, with LNNOERROR meaning that
// nothing was thrown. A failing status that is merely returned by the call is therefore not seen
// by it.
LNSTATUS thrownBy(auto&& call) {
  try {
    call();
  } catch (LNSTATUS status) {
    return status;
  }
  return LNNOERROR;
}

TEST_F(NotesDatabase, OpeningFailsWithTheStatusesTheTranslatorMaps) {
  emptyDatabase("Names");
  LNDatabase db;
  ASSERT_EQ(session.GetDatabase("Names", &db), LNNOERROR);
  EXPECT_EQ(db.Open(), LNNOERROR);
  EXPECT_TRUE(db.IsOpen());

  LNDatabase missing;
  session.GetDatabase("Journal", &missing);
  // GetDatabase accepts the name of a file that does not exist; the failure comes from Open.
  EXPECT_EQ(thrownBy([&] { missing.Open(); }), LNERR_DATABASE_MISSING);

  LNSetThrowAllErrors(0);
  EXPECT_EQ(missing.Open(), LNERR_DATABASE_MISSING);  // returned, not thrown
  LNDatabase outside;
  // A step to the parent folder and a path with a drive are refused by GetDatabase itself, before
  // any Open.
  EXPECT_EQ(session.GetDatabase("..\\Names", &outside), LNERR_INVALID_ARGUMENT);
  EXPECT_EQ(session.GetDatabase("C:\\Names", &outside), LNERR_INVALID_ARGUMENT);
}

TEST_F(NotesDatabase, DocumentsOfEveryItemTypeSurviveANewSession) {
  // The name matches the MailFile entry the fixture puts in Notes.ini, which is where
  // GetMailDatabase finds its file.
  emptyDatabase("mail\\jsmith");
  LNDatabase mail;
  ASSERT_EQ(session.GetMailDatabase(&mail), LNNOERROR);
  mail.Open();

  LNDatetime start, end;
  start.SetDate(3, 14, 2001), start.SetTime(9, 30, 0, 0), start.SetTimeZone(-1, 0);
  // Copying start after its zone is set gives end the same date and zone, so the range differs
  // only in its time, 9:30 to 11:00.
  end = start, end.SetTime(11, 0, 0, 0);
  // The list serves twice, as the items to write and as the values expected back. The attendee
  // with a leading space shows that text is kept untrimmed.
  const std::vector<LNItem> items = {
      LNItem::Text("Form", {"Appointment"}, LNITEMFLAGS_SUMMARY),
      LNItem::Text("RequiredAttendees", {"CN=A/O=B", " c"}, LNITEMFLAGS_NAMES | LNITEMFLAGS_SUMMARY),
      LNItem::Numbers("Duration", {2, 12.5}),
      LNItem::Datetimes("StartDateTime", {start}),
      LNItem::Ranges("TimeRange", {{start, end}}),
      LNItem::RichText("Body", "line one\nline two", {"plan.doc"}),
      LNItem::Error("Broken"),
  };
  LNDocument doc;
  mail.CreateDocument(&doc);
  for (const auto& item : items) ASSERT_EQ(doc.CreateItem(item), LNNOERROR);
  ASSERT_EQ(doc.Save(), LNNOERROR);
  const auto unid = doc.GetUniversalID();
  ASSERT_EQ(unid.GetByteLength(), 32);

  // Ending the session makes the second one depend on what was saved to the file.
  session.Term();
  LNNotesSession again;
  ASSERT_EQ(again.Init(0, nullptr, (testDir() / "Notes.ini").string().c_str()), LNNOERROR);
  LNDatabase reopened;
  again.GetMailDatabase(&reopened);
  reopened.Open();
  LNDocument back;
  ASSERT_EQ(reopened.GetDocument(unid, &back), LNNOERROR);
  back.Open();
  for (const auto& item : items) {
    LNItem read;
    ASSERT_EQ(back.GetItem(item.GetName(), &read), LNNOERROR) << item.GetName();
    EXPECT_EQ(read, item) << item.GetName();
  }
  std::vector<LNAttachment> attachments;
  ASSERT_EQ(back.GetAttachments(&attachments), LNNOERROR);
  // The attachment comes from the file name given with the rich text item; nothing else attaches
  // it.
  ASSERT_EQ(attachments.size(), 1u);
  EXPECT_EQ(attachments[0].GetAttachmentName().str(), "plan.doc");
  EXPECT_FALSE(back.HasItem("Missing"));
  EXPECT_EQ(thrownBy([&] {
              LNItem none;
              back.GetItem("Missing", &none);
            }),
            LNERR_NO_SUCH_ITEM);
  EXPECT_NE(readFile(testDir() / "mail" / "jsmith.nsf").find("\"Appointment\""), std::string::npos);
}

TEST_F(NotesDatabase, ABodyEditedInPlaceKeepsItsObjects) {
  emptyDatabase("Names");
  auto db = open("Names");
  LNRichText body("old line\nsecond");
  // Index 1 falls between the runs of the two lines, so the link's text lands at the end of the
  // first line, before the break.
  body.InsertObject(1, {LNRTTYPE_HOTSPOT, "link", 0});
  body.Append({LNRTTYPE_COMPOSITE_DATA, {}, 0xFFAD});
  EXPECT_EQ(body.GetText().str(), "old linelink\nsecond");

  // The edit: drop the text runs, put the new text first, keep the rest where it was.
  for (LNINT i = body.GetObjectCount() - 1; i >= 0; --i)
    if (body.GetObject(i)->GetType() == LNRTTYPE_TEXT) body.DeleteObject(i);
  // The body began as two paragraphs. Joining what is left of them means the one break in the
  // expected text is the one that ends the inserted line.
  body.MergeParagraph(0);
  ASSERT_EQ(body.InsertText(0, "new text\n"), LNNOERROR);
  EXPECT_EQ(body.GetText().str(), "new text\nlink");
  EXPECT_EQ(body.GetObject(body.GetObjectCount() - 1)->GetCDSignature(), 0xFFAD);
  // An index equal to the count is past the end: GetObject answers null, whereas DeleteObject
  // throws.
  EXPECT_EQ(body.GetObject(body.GetObjectCount()), nullptr);
  EXPECT_THROW(body.DeleteObject(body.GetObjectCount()), LNSTATUS);

  LNDocument doc;
  db.CreateDocument(&doc, "Person");
  doc.CreateItem(LNItem::RichText("Body", body));
  doc.Save();
  session.Term();
  session.Init(0, nullptr, (testDir() / "Notes.ini").string().c_str());
  auto again = open("Names");
  LNDocument back;
  again.GetDocument(doc.GetUniversalID(), &back);
  back.Open();
  LNItem item;
  back.GetItem("Body", &item);
  // Compares the whole object list, so the hotspot and the composite record must come back in
  // place too, which the text alone would not show.
  EXPECT_EQ(item.richObjects(), body);
  EXPECT_EQ(back.GetItemText("Body").str(), "new text\nlink");
}

TEST_F(NotesDatabase, SearchSelectsByFormAndRefusesOtherFormulas) {
  emptyDatabase("Names");
  auto db = open("Names");
  addDocument(db, "Person", "p");
  addDocument(db, "Company", "c");
  addDocument(db, "Business Card", "b");
  // The bar means "or", so Person and Business Card give 2. The third case shows that form names
  // match without regard to case and that spaces around the equals sign are allowed.
  const struct {
    const char* formula;
    LNINT count;
  } cases[] = {
      {R"(Form="Person")", 1},
      {R"(Form="Person"|Form="Business Card")", 2},
      {R"(Form = "company")", 1},
      {R"(Form="Task")", 0},
  };
  for (const auto& [formula, count] : cases) {
    LNNoteArray found;
    ASSERT_EQ(db.Search(LNFormula(formula), &found), LNNOERROR) << formula;
    EXPECT_EQ(found.GetCount(), count) << formula;
  }
  LNNoteArray found;
  for (const char* bad : {"@All", R"(Form="Person)", R"(Subject="p")", ""})
    EXPECT_EQ(thrownBy([&] { db.Search(LNFormula(bad), &found); }), LNERR_FORMULA) << bad;
}

TEST_F(NotesDatabase, ModifiedNotesSinceATimeIncludeDeletionStubs) {
  emptyDatabase("Names");
  auto db = open("Names");
  const auto kept = addDocument(db, "Person", "kept");
  const auto removed = addDocument(db, "Person", "removed");
  // This time divides the changes: the two documents before it are old, and what follows counts as
  // modified.
  LNDatetime since;
  db.GetDataLastModified(&since);

  const auto added = addDocument(db, "Person", "added");
  LNDocument doc;
  db.GetDocument(removed, &doc);
  ASSERT_EQ(db.DeleteDocument(&doc), LNNOERROR);

  LNNoteArray all, changed;
  db.GetModifiedNotes(LNDatetime(), &all);
  // An empty time asks for everything: kept, added and the stub that removed left behind.
  EXPECT_EQ(all.GetCount(), 3);
  db.GetModifiedNotes(since, &changed);
  // The removed document was created before the mark, but its deletion came after, so it is listed
  // with the added one while kept is not.
  ASSERT_EQ(changed.GetCount(), 2);
  std::map<std::string, bool> deleted;
  for (LNINT i = 0; i < changed.GetCount(); ++i)
    deleted[changed[i].GetUniversalID().str()] = changed[i].IsDeleted();
  // Keyed by universal id, so the check does not depend on the order in which the notes are
  // listed.
  EXPECT_EQ(deleted, (std::map<std::string, bool>{{added, false}, {removed, true}}));

  LNNote stub = changed[0].IsDeleted() ? changed[0] : changed[1];
  EXPECT_EQ(thrownBy([&] { stub.Open(); }), LNERR_NOTE_DELETED);
  LNNoteArray live;
  db.Search(LNFormula(R"(Form="Person")"), &live);
  EXPECT_EQ(live.GetCount(), 2);  // the stub is no document

  LNDatetime last;
  db.GetDataLastModified(&last);
  EXPECT_GT(last.Instant(), since.Instant());
  EXPECT_EQ(thrownBy([&] { db.GetDocument("0123456789ABCDEF0123456789ABCDEF", &doc); }),
            LNERR_NOTE_NOT_FOUND);
  (void)kept;
}

TEST_F(NotesDatabase, ResponsesKnowTheirParent) {
  auto mail = openMail();
  const auto parentId = addDocument(mail, "Appointment", "weekly");
  LNDocument parent, instance;
  mail.GetDocument(parentId, &parent);
  parent.Open();
  mail.CreateDocument(&instance, "Appointment");
  ASSERT_EQ(instance.MakeResponse(parent), LNNOERROR);
  instance.Save();

  LNDocument again, found;
  // Reads the saved response through a fresh document object, so the parent link comes from the
  // database and not from the instance that set it.
  mail.GetDocument(instance.GetUniversalID(), &again);
  again.Open();
  EXPECT_TRUE(again.IsResponse());
  EXPECT_FALSE(parent.IsResponse());
  ASSERT_EQ(again.GetParentDocument(&found), LNNOERROR);
  EXPECT_EQ(found.GetUniversalID().str(), parentId);
}

TEST_F(NotesDatabase, ADamagedFileIsRefusedAndLeftAsItWas) {
  const std::string damaged = R"({"id": "00AB00CD11223344", "notes": [{"id": 4, "unid": "short"}]})";
  // Three kinds of damage: a note whose universal id is not 32 characters long, JSON cut off
  // inside a string, and well-formed JSON without the database id.
  for (const std::string& content :
       {damaged, std::string("{\"id\": \"00AB"), std::string(R"({"notes": []})")}) {
    writeFile(testDir() / "Names.nsf", content);
    LNDatabase db;
    session.GetDatabase("Names", &db);
    EXPECT_EQ(thrownBy([&] { db.Open(); }), LNERR_DATABASE_DAMAGED) << content;
    EXPECT_EQ(readFile(testDir() / "Names.nsf"), content);
  }
}

TEST_F(NotesDatabase, AnyFailingCallLeavesTheFileWholeWithOrWithoutTheChange) {
  // Steps through every call of a write sequence, failing each in turn.
  for (int nth = 1;; ++nth) {
    emptyDatabase("Names");
    session.Term();
    ASSERT_EQ(session.Init(0, nullptr, (testDir() / "Notes.ini").string().c_str()), LNNOERROR);
    // Armed after Init, so the count starts with the calls that open the database. Once nth
    // exceeds the number of calls in the sequence nothing fails, thrown stays LNNOERROR and that
    // round is the last.
    LNStandinFailCall(nth, LNERR_ACCESS_DENIED);
    LNSTATUS thrown = LNNOERROR;
    try {
      auto db = open("Names");
      addDocument(db, "Person", "first");
      LNDocument doc;
      db.CreateDocument(&doc, "Company");
      doc.CreateItem(LNItem::Numbers("Size", {3}));
      doc.Save();
      db.DeleteDocument(&doc);
    } catch (LNSTATUS status) {
      thrown = status;
    }
    const bool finished = thrown == LNNOERROR;
    if (!finished) {
      EXPECT_EQ(thrown, LNERR_ACCESS_DENIED) << nth;
    }
    // Disarmed before the file is read back, or a failure still pending could hit the calls that
    // do the checking.
    LNStandinFailCall(0, 0);

    session.Term();
    ASSERT_EQ(session.Init(0, nullptr, (testDir() / "Notes.ini").string().c_str()), LNNOERROR);
    auto db = open("Names");
    LNNoteArray all;
    ASSERT_EQ(db.GetModifiedNotes(LNDatetime(), &all), LNNOERROR) << nth;
    // The sequence creates two notes, and deleting the second turns it into a stub, so no stopping
    // point can leave more than two.
    EXPECT_LE(all.GetCount(), 2) << nth;
    for (LNINT i = 0; i < all.GetCount(); ++i) {
      LNNote note = all[i];
      // Opening a stub throws, so stubs are passed over. Any live note must have its form, which
      // rules out a half-written document.
      if (note.IsDeleted()) continue;
      note.Open();
      const auto form = note.GetItemText("Form").str();
      EXPECT_TRUE(form == "Person" || form == "Company") << nth;
    }
    if (finished) {
      // An undisturbed round leaves exactly the Person document and the stub of the Company one.
      EXPECT_EQ(all.GetCount(), 2);
      break;
    }
    // Ends the test if the sequence never gets through, instead of looping for ever.
    ASSERT_LT(nth, 100);
  }
}

}  // namespace
}  // namespace tess::test

namespace tess::test {
namespace {

// A large database journals its changes: a copy of the file taken with its journal, as a
// process that ended without closing its session would leave them, loads with every change.
TEST_F(NotesDatabase, ALargeDatabaseKeepsItsChangesInAJournalUntilTheSessionEnds) {
  std::string notes;
  // Note i gets the id 4 * (i + 1) and a universal id ending in i + 1 in hexadecimal. The one
  // ending in 00000007 below is therefore i = 6, with id 28 and subject "n6".
  for (int i = 0; i < 300; ++i)
    notes +=
        (i ? "," : "") + tess::formatString(R"({"id": %d, "unid": "00AB00CD1122334400000001%08X", "items": [)"
                                            R"({"name": "Subject", "type": "text", "values": ["n%d"]}]})",
                                            4 * (i + 1), i + 1, i);
  writeFile(testDir() / "Big.nsf", R"({"id": "00AB00CD11223344", "notes": [)" + notes + "]}");
  LNDatabase db = open("Big");
  LNDocument doc;
  ASSERT_EQ(db.GetDocument("00AB00CD112233440000000100000007", &doc), LNNOERROR);
  doc.Open();
  doc.CreateItem(LNItem::Text("Subject", {"changed"}), LNITEMOPTION_DELETE_APPEND);
  ASSERT_EQ(doc.Save(), LNNOERROR);
  // Copied while the session is still open, because its end would fold the journal away. Both
  // files are needed: the database file alone still has the old subject.
  std::filesystem::copy_file(testDir() / "Big.nsf", testDir() / "Copy.nsf");
  std::filesystem::copy_file(testDir() / "Big.nsf.journal", testDir() / "Copy.nsf.journal");
  EXPECT_EQ(readFile(testDir() / "Big.nsf").find("changed"), std::string::npos);

  // The journal is found by the database's file name plus ".journal", which is why the copy was
  // given a matching name.
  LNDatabase copy = open("Copy");
  LNDocument again;
  ASSERT_EQ(copy.GetDocument("00AB00CD112233440000000100000007", &again), LNNOERROR);
  again.Open();
  EXPECT_EQ(again.GetItemText("Subject").str(), "changed");

  session.Term();  // the session's end folds the journal into the file
  EXPECT_NE(readFile(testDir() / "Big.nsf").find("changed"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(testDir() / "Big.nsf.journal"));
}

}  // namespace
}  // namespace tess::test

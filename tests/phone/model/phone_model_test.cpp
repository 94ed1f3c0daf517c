// The phone stand-in: its answers on the wire, its store and its switches.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "phone_apdu.h"
#include "phone_model.h"
#include "support/test_env.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using phone::PhoneApdu;
using phone::PhoneModel;

// Puts the four header bytes in front of the parameters. The class sits in the upper six bits of
// the third byte, so action(27, 37, ...) starts 00 04 6C 25.
Bytes action(std::uint8_t cls, std::uint8_t tag, Bytes params = {}) {
  params.insert(params.begin(), {0x00, 0x04, static_cast<std::uint8_t>(cls << 2), tag});
  return params;
}

// The last byte is the reply code. Zero is success, and the refusals tested below carry their code
// in the same place.
Bytes okReply(std::uint8_t cls) { return {0x00, 0x44, static_cast<std::uint8_t>(cls << 2), 0x00}; }

struct PhoneTest : ::testing::Test {
  // The member order matters: the model is built from the store's path and the wire layer from the
  // model. The file carries the test's name, so tests of this fixture do not share records.
  std::filesystem::path store =
      tess::test::testDir() /
      (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".json");
  PhoneModel model{store};
  PhoneApdu phone{model};

  // A successful open gives two answers, the reply and then an event whose fifth byte, right after
  // the header, is the session number. The checks are EXPECT because ASSERT cannot be used in a
  // function that returns a value.
  std::uint8_t openSession(std::uint8_t cls) {
    const auto answers = phone.respond(action(cls, 34, {0x01, 0x00}));
    EXPECT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1].size(), 5u);
    return answers[1][4];
  }
};

TEST_F(PhoneTest, ARecordWrittenOnTheWireIsReadBack) {
  const auto session = openSession(27);
  // Field 0 ("LastName") with type 8 and the text "Oak"; field 12 as a phone number.
  const Bytes name = {0x65, 0x08, 0x00, 0x37, 0x08, 0x3C, 0x03, 'O', 'a', 'k'};
  // The session number comes first, then the field, then a zero after the last field. The 8 in the
  // field's second byte counts what follows it: five bytes of IDs, types and lengths and the three
  // letters.
  Bytes create = {session};
  create.insert(create.end(), name.begin(), name.end());
  create.push_back(0);
  EXPECT_EQ(phone.respond(action(27, 37, create)), std::vector<Bytes>{okReply(27)});

  const auto committed = phone.respond(action(27, 32, {session}));
  ASSERT_EQ(committed.size(), 2u);
  ASSERT_EQ(committed[1].size(), 9u);
  EXPECT_EQ((Bytes(committed[1].begin(), committed[1].begin() + 4)), (Bytes{0x00, 0x07, 27 << 2, 32}));
  // The record ID takes four bytes, highest first, at positions 4 to 7. The lowest byte is enough
  // here because a fresh store gives small IDs, and the read below sends the other three as zero.
  const std::uint8_t id = committed[1][7];

  const auto value = phone.respond(action(27, 31, {session, 0, 0, 0, id, 0x00}));
  ASSERT_EQ(value.size(), 2u);
  // The event repeats the record ID and then gives the field byte for byte as it was written.
  Bytes expected = {0x00, 0x07, 27 << 2, 31, 0, 0, 0, id};
  expected.insert(expected.end(), name.begin(), name.end());
  expected.push_back(0x00);  // no more
  EXPECT_EQ(value[1], expected);

  // The store keeps it, marked as changed, for a phone started afresh.
  PhoneModel again(store);
  // The session is still open and the first model still alive, so the record must have reached the
  // disk with the commit and not with a close.
  ASSERT_EQ(again.section(phone::kContacts).records.size(), 1u);
  EXPECT_EQ(again.section(phone::kContacts).records.begin()->second.fields.at(0).data, "Oak");
  EXPECT_EQ(again.section(phone::kContacts).records.begin()->second.mark, phone::kMarkChanged);
}

TEST_F(PhoneTest, IdListsComeInEventsOfFifty) {
  const auto session = openSession(26);
  for (int i = 0; i < 60; ++i) {
    // This field carries no type element, so its length is 5: the field ID, the text's two-byte
    // head and two letters. The final zero lies outside that length.
    phone.respond(action(26, 37, {session, 0x65, 0x05, 0x04, 0x3C, 0x02, 'h', 'i', 0x00}));
    phone.respond(action(26, 32, {session}));
  }
  const auto answers = phone.respond(action(26, 47, {session}));
  ASSERT_EQ(answers.size(), 3u);
  // A full event is 207 bytes: the header, two bytes of which the second is the count, fifty IDs
  // of four bytes, and the flag that says whether more follows.
  EXPECT_EQ(answers[1].size(), 4u + 2u + 50u * 4u + 1u);
  EXPECT_EQ(answers[1][5], 50);
  EXPECT_EQ(answers[1].back(), 1) << "more follows";
  EXPECT_EQ(answers[2][5], 10);
  EXPECT_EQ(answers[2].back(), 0);

  // Marking records synchronised takes them off the change list.
  phone.respond(action(26, 45, {session, 0, 0, 0, 1}));
  const auto changes = phone.respond(action(26, 46, {session}));
  ASSERT_EQ(changes.size(), 4u);  // 59 changes: 28, 28 and 3
  EXPECT_EQ(changes[3][5], 3);
}

TEST_F(PhoneTest, SwitchesAndLimits) {
  model.switches().busy = true;
  // A refusal is the reply alone, with no event after it.
  EXPECT_EQ(phone.respond(action(25, 34, {0x01, 0x00})), (std::vector<Bytes>{{0x00, 0x44, 25 << 2, 16}}));
  model.switches().busy = false;
  const auto session = openSession(25);

  model.switches().full = true;
  // The full switch is tested at the commit, which is where code 44 is expected; the answer to
  // this create is not looked at.
  phone.respond(action(25, 37, {session, 0x65, 0x03, 0x06, 0x3B, 0x01, 0x00}));
  EXPECT_EQ(phone.respond(action(25, 32, {session})), (std::vector<Bytes>{{0x00, 0x44, 25 << 2, 44}}));
  model.switches().full = false;

  // With a limit of 0 even an empty class has no room. This refusal, code 52, comes at the create,
  // before there is anything to commit.
  model.setRecordLimit(0);
  EXPECT_EQ(phone.respond(action(25, 37, {session, 0x65, 0x03, 0x06, 0x3B, 0x01, 0x00})),
            (std::vector<Bytes>{{0x00, 0x44, 25 << 2, 52}}));

  model.switches().alarms = 2;
  const auto withAlarms = phone.respond(action(25, 44));
  // Alarm events come ahead of the reply, which is only the third of the four answers. Code that
  // waits for a reply therefore has to cope with events that arrive first.
  ASSERT_EQ(withAlarms.size(), 4u);
  EXPECT_EQ((Bytes(withAlarms[0].begin(), withAlarms[0].begin() + 4)), (Bytes{0x00, 0x07, 25 << 2, 0x80}));
  EXPECT_EQ(withAlarms[2], okReply(25));

  // An abort gives a single event of class 31, not of the class that was asked, and no reply at
  // all.
  model.switches().abort = true;
  const auto aborted = phone.respond(action(25, 44));
  ASSERT_EQ(aborted.size(), 1u);
  EXPECT_EQ((Bytes(aborted[0].begin(), aborted[0].begin() + 4)), (Bytes{0x00, 0x07, 31 << 2, 0x82}));

  // A request cut short is refused, not read past.
  EXPECT_EQ(phone.respond(action(25, 38, {session, 0x00})), (std::vector<Bytes>{{0x00, 0x44, 25 << 2, 1}}));
}

phone::FieldValue text(const std::string& s) {
  phone::FieldValue value;
  value.kind = phone::FieldValue::kText;
  value.data = s;
  return value;
}

// Needs an open contacts session. Passing no record ID starts a new record in that session, and
// the commit then stores it and gives it its ID.
std::uint32_t addContact(PhoneModel& model, std::uint8_t session, const std::string& name) {
  EXPECT_EQ(model.putField(session, std::nullopt, 0, text(name)), phone::kReplyOk);
  std::uint32_t id = 0;
  bool compact = false;
  EXPECT_EQ(model.commit(session, &id, &compact), phone::kReplyOk);
  return id;
}

// What the phone acknowledged is kept whenever the process ends, and a closed session leaves
// the whole phone in the one JSON file.
TEST(PhoneStore, AcknowledgedRecordsOutliveTheProcessAndASessionEndsWhole) {
  const auto path = tess::test::testDir() / "phone.json";
  const auto journal = tess::test::testDir() / "phone.json.journal";
  std::uint32_t ash = 0, birch = 0, synced = 0;
  {
    PhoneModel model(path);
    model.openSync(1);
    std::uint8_t session = 0;
    ASSERT_EQ(model.openSession(phone::kContacts, true, false, &session), phone::kReplyOk);
    ash = addContact(model, session, "Ash");
    birch = addContact(model, session, "Birch");
    synced = addContact(model, session, "Cedar");
    ASSERT_EQ(model.setSynced(session, synced), phone::kReplyOk);
    ASSERT_EQ(model.deleteRecord(session, birch, nullptr), phone::kReplyOk);
    model.putField(session, std::nullopt, 0, text("Unfinished"));  // never committed

    // A second phone started on the files now, as after a crash, finds every acknowledged change.
    PhoneModel crashed(path);
    const auto& records = crashed.section(phone::kContacts).records;
    // Four contacts were begun and two remain: Birch was deleted and the last one never committed.
    // A record deleted through a session is gone, not kept with a deletion mark.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records.at(ash).fields.at(0).data, "Ash");
    EXPECT_EQ(records.at(ash).mark, phone::kMarkChanged);
    EXPECT_EQ(records.at(synced).mark, phone::kMarkSynced);
    EXPECT_FALSE(records.count(birch));

    ASSERT_EQ(model.closeSession(session), phone::kReplyOk);
    EXPECT_FALSE(std::filesystem::exists(journal));
    model.closeSync(std::nullopt);
  }
  // Read as plain JSON, so that the file itself is checked and not what a model makes of it.
  const auto root = nlohmann::json::parse(tess::test::readFile(path));
  const auto& stored = root.at("contacts").at("records");
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0].at("id"), ash);
  EXPECT_EQ(stored[0].at("fields")[0].at("text"), "Ash");
  EXPECT_EQ(stored[1].at("id"), synced);
  EXPECT_EQ(stored[1].at("mark"), phone::kMarkSynced);
  // The uncommitted contact must leave nothing behind here either.
  EXPECT_TRUE(root.at("transactions").empty());

  // A new record never reuses a deleted one's ID, after a reload too.
  PhoneModel again(path);
  std::uint8_t session = 0;
  again.openSession(phone::kContacts, true, false, &session);
  // Birch's ID lay between the other two. A phone that filled such gaps would give a number below
  // Cedar's and fail here.
  EXPECT_GT(addContact(again, session, "Elm"), synced);
}

// A session opened with the reset erases the class's records, on disk too, and only that
// class's; nothing of them is reported as a change, and their IDs are not given again.
TEST(PhoneStore, AResetSessionErasesTheClassAlone) {
  const auto path = tess::test::testDir() / "phone.json";
  std::uint32_t ash = 0;
  {
    PhoneModel model(path);
    model.openSync(1);
    std::uint8_t contacts = 0, todos = 0;
    ASSERT_EQ(model.openSession(phone::kContacts, true, false, &contacts), phone::kReplyOk);
    ash = addContact(model, contacts, "Ash");
    // Ash stays marked as changed and Birch as synchronised, so the reset meets both kinds of
    // record.
    ASSERT_EQ(model.setSynced(contacts, addContact(model, contacts, "Birch")), phone::kReplyOk);
    ASSERT_EQ(model.closeSession(contacts), phone::kReplyOk);
    ASSERT_EQ(model.openSession(phone::kToDos, true, false, &todos), phone::kReplyOk);
    ASSERT_EQ(model.putField(todos, std::nullopt, 4, text("Water the ash")), phone::kReplyOk);
    std::uint32_t todo = 0;
    bool compact = false;
    ASSERT_EQ(model.commit(todos, &todo, &compact), phone::kReplyOk);
    ASSERT_EQ(model.closeSession(todos), phone::kReplyOk);

    // The third argument asks for the reset; the earlier opens pass false.
    ASSERT_EQ(model.openSession(phone::kContacts, true, true, &contacts), phone::kReplyOk);
    std::vector<phone::ChangeEntry> changes;
    std::vector<std::uint32_t> ids;
    ASSERT_EQ(model.changes(contacts, &changes), phone::kReplyOk);
    ASSERT_EQ(model.allIds(contacts, &ids), phone::kReplyOk);
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(ids.empty());
    // Birch was added right after Ash and had the next ID, so a number above ash + 1 repeats
    // neither.
    EXPECT_GT(addContact(model, contacts, "Elm"), ash + 1);
    // The contacts session is left open here, and Elm must still be found after the reload.
    model.closeSync(std::nullopt);
  }
  PhoneModel reloaded(path);
  ASSERT_EQ(reloaded.section(phone::kContacts).records.size(), 1u);
  EXPECT_EQ(reloaded.section(phone::kContacts).records.begin()->second.fields.at(0).data, "Elm");
  EXPECT_EQ(reloaded.section(phone::kToDos).records.size(), 1u);
}

// A journal whose last line was cut short by a crash loses only that unacknowledged line; a
// damaged line followed by others is damage, and the phone then refuses changes.
TEST(PhoneStore, AJournalCutShortIsReadUpToTheCut) {
  const auto path = tess::test::testDir() / "phone.json";
  const auto journal = tess::test::testDir() / "phone.json.journal";
  // The journal holds one JSON object to a line, each with the whole record and the class's next
  // record ID, so a line can be applied without the ones before it.
  const std::string line =
      R"({"class":27,"id":4,"record":{"mark":0,"fields":[{"id":0,"kind":"text","text":"Oak"}]},)"
      R"("nextRecordId":5,"wasted":0})";
  // Only the journal is written, so Oak can come from nowhere else. The second line stops inside a
  // key and has no line end.
  tess::test::writeFile(journal, line + "\n" + R"({"class":27,"id":5,"rec)");
  {
    PhoneModel model(path);
    ASSERT_FALSE(model.damaged());
    ASSERT_EQ(model.section(phone::kContacts).records.size(), 1u);
    EXPECT_EQ(model.section(phone::kContacts).records.at(4).fields.at(0).data, "Oak");
    EXPECT_FALSE(std::filesystem::exists(journal)) << "folded into the store at once";
  }
  // The journal is gone by now, so this third start reads the record from the store alone.
  EXPECT_EQ(PhoneModel(path).section(phone::kContacts).records.size(), 1u);

  // The same two lines the other way round. The broken one now has a line end and a whole line
  // after it, so it cannot pass for a write that was cut off.
  tess::test::writeFile(journal, std::string(R"({"class":27,"id":5,"rec)") + "\n" + line + "\n");
  const auto before = tess::test::readFile(path);
  PhoneModel model(path);
  EXPECT_TRUE(model.damaged());
  EXPECT_NE(model.openSync(1), phone::kReplyOk);
  // Neither starting on the damaged journal nor the refused synchronisation may rewrite the store.
  EXPECT_EQ(tess::test::readFile(path), before);
}

TEST(PhoneStore, ADamagedStoreIsLeftAloneAndRefusesChanges) {
  const auto path = tess::test::testDir() / "phone.json";
  // The JSON breaks off inside an array, so nothing in it can be parsed as a whole.
  tess::test::writeFile(path, "{ \"contacts\": [");
  PhoneModel model(path);
  EXPECT_TRUE(model.damaged());
  EXPECT_NE(model.openSync(7), phone::kReplyOk);
  EXPECT_EQ(tess::test::readFile(path), "{ \"contacts\": [");
}

}  // namespace

// The phone stand-in: its answers on the wire, its store and its switches.
#include <gtest/gtest.h>

#include <fstream>

#include "phone_apdu.h"
#include "phone_model.h"
#include "support/test_env.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using phone::PhoneApdu;
using phone::PhoneModel;

Bytes action(std::uint8_t cls, std::uint8_t tag, Bytes params = {}) {
  params.insert(params.begin(), {0x00, 0x04, static_cast<std::uint8_t>(cls << 2), tag});
  return params;
}

Bytes okReply(std::uint8_t cls) { return {0x00, 0x44, static_cast<std::uint8_t>(cls << 2), 0x00}; }

struct PhoneTest : ::testing::Test {
  std::filesystem::path store =
      tess::test::testDir() /
      (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".json");
  PhoneModel model{store};
  PhoneApdu phone{model};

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
  Bytes create = {session};
  create.insert(create.end(), name.begin(), name.end());
  create.push_back(0);
  EXPECT_EQ(phone.respond(action(27, 37, create)), std::vector<Bytes>{okReply(27)});

  const auto committed = phone.respond(action(27, 32, {session}));
  ASSERT_EQ(committed.size(), 2u);
  ASSERT_EQ(committed[1].size(), 9u);
  EXPECT_EQ((Bytes(committed[1].begin(), committed[1].begin() + 4)), (Bytes{0x00, 0x07, 27 << 2, 32}));
  const std::uint8_t id = committed[1][7];

  const auto value = phone.respond(action(27, 31, {session, 0, 0, 0, id, 0x00}));
  ASSERT_EQ(value.size(), 2u);
  Bytes expected = {0x00, 0x07, 27 << 2, 31, 0, 0, 0, id};
  expected.insert(expected.end(), name.begin(), name.end());
  expected.push_back(0x00);  // no more
  EXPECT_EQ(value[1], expected);

  // The store keeps it, marked as changed, for a phone started afresh.
  PhoneModel again(store);
  ASSERT_EQ(again.section(phone::kContacts).records.size(), 1u);
  EXPECT_EQ(again.section(phone::kContacts).records.begin()->second.fields.at(0).data, "Oak");
  EXPECT_EQ(again.section(phone::kContacts).records.begin()->second.mark, phone::kMarkChanged);
}

TEST_F(PhoneTest, IdListsComeInEventsOfFifty) {
  const auto session = openSession(26);
  for (int i = 0; i < 60; ++i) {
    phone.respond(action(26, 37, {session, 0x65, 0x05, 0x04, 0x3C, 0x02, 'h', 'i', 0x00}));
    phone.respond(action(26, 32, {session}));
  }
  const auto answers = phone.respond(action(26, 47, {session}));
  ASSERT_EQ(answers.size(), 3u);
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
  EXPECT_EQ(phone.respond(action(25, 34, {0x01, 0x00})), (std::vector<Bytes>{{0x00, 0x44, 25 << 2, 16}}));
  model.switches().busy = false;
  const auto session = openSession(25);

  model.switches().full = true;
  phone.respond(action(25, 37, {session, 0x65, 0x03, 0x06, 0x3B, 0x01, 0x00}));
  EXPECT_EQ(phone.respond(action(25, 32, {session})), (std::vector<Bytes>{{0x00, 0x44, 25 << 2, 44}}));
  model.switches().full = false;

  model.setRecordLimit(0);
  EXPECT_EQ(phone.respond(action(25, 37, {session, 0x65, 0x03, 0x06, 0x3B, 0x01, 0x00})),
            (std::vector<Bytes>{{0x00, 0x44, 25 << 2, 52}}));

  model.switches().alarms = 2;
  const auto withAlarms = phone.respond(action(25, 44));
  ASSERT_EQ(withAlarms.size(), 4u);
  EXPECT_EQ((Bytes(withAlarms[0].begin(), withAlarms[0].begin() + 4)), (Bytes{0x00, 0x07, 25 << 2, 0x80}));
  EXPECT_EQ(withAlarms[2], okReply(25));

  model.switches().abort = true;
  const auto aborted = phone.respond(action(25, 44));
  ASSERT_EQ(aborted.size(), 1u);
  EXPECT_EQ((Bytes(aborted[0].begin(), aborted[0].begin() + 4)), (Bytes{0x00, 0x07, 31 << 2, 0x82}));

  // A request cut short is refused, not read past.
  EXPECT_EQ(phone.respond(action(25, 38, {session, 0x00})), (std::vector<Bytes>{{0x00, 0x44, 25 << 2, 1}}));
}

TEST(PhoneStore, ADamagedStoreIsLeftAloneAndRefusesChanges) {
  const auto path = tess::test::testDir() / "phone.json";
  tess::test::writeFile(path, "{ \"contacts\": [");
  PhoneModel model(path);
  EXPECT_TRUE(model.damaged());
  EXPECT_NE(model.openSync(7), phone::kReplyOk);
  EXPECT_EQ(tess::test::readFile(path), "{ \"contacts\": [");
}

}  // namespace

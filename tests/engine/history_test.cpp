/*
 * Checks that the remembered pairs of phone and PC records survive the trip through JSON, and that
 * a damaged text is refused as a whole. Most tests feed historyToJson straight into
 * historyFromJson and compare what comes out with what went in: values byte for byte, repeat
 * rules, occurrences and the phone's stamp.
 */
#include "history.h"

#include <gtest/gtest.h>

namespace tess::jxsync {
namespace {

TEST(History, KeepsEveryByteOfAValue) {
  // The bytes 0xE9 0xFF 0x01 are not valid UTF-8, so they cannot stand in JSON as they are; each
  // has to travel as one character of code 0 to 255.
  const std::string value("line\x1fsecond \xe9\xff\x01", 15);
  const std::vector<HistoryPair> pairs{{"31", "C-1", {{"Note", value}}, {{"Note", value}, {"Name", "Ann"}}}};
  const auto back = historyFromJson(historyToJson(pairs));
  ASSERT_TRUE(back);
  ASSERT_EQ(back->size(), 1u);
  EXPECT_EQ((*back)[0].phoneId, "31");
  EXPECT_EQ((*back)[0].pcId, "C-1");
  EXPECT_EQ((*back)[0].phone.at("Note"), value);
  EXPECT_EQ((*back)[0].pc, pairs[0].pc);
}

TEST(History, KeepsTheRepeatRuleButNotTheEnginesOtherFields) {
  // The explicit length keeps the zero byte in the middle, where a plain C string would end.
  const std::string rule("\x01\x00\xff", 3);
  const auto back = historyFromJson(
      historyToJson({{"31", "C", {{"_repBasic", rule}, {"_repExcl", "\x02"}, {"_UniqueID", "31"}}, {}}}));
  ASSERT_TRUE(back);
  EXPECT_EQ((*back)[0].phone, (Fields{{"_repBasic", rule}, {"_repExcl", "\x02"}}));
}

TEST(History, KeepsTheOccurrencesThatStandForARepeatingRecord) {
  // The empty phoneId says that PC record C1 has no single partner on the phone; records 41 and 42
  // stand for it there. The second pair is the mirror image, with C7 standing for phone record 31.
  HistoryPair onPhone{
      "", "C1", {}, {{"Subject", "Course"}}, HistoryPair::kOnPhone, {{"41", {{"Day", "1"}}}, {"42", {}}}, {}};
  HistoryPair onPc{"31", "", {{"Subject", "Gym"}}, {}, HistoryPair::kOnPc, {}, {{"C7", {{"Day", "2"}}}}};
  const auto back = historyFromJson(historyToJson({onPhone, onPc, {"32", "C2", {}, {}}}));
  ASSERT_TRUE(back);
  ASSERT_EQ(back->size(), 3u);
  EXPECT_EQ((*back)[0].occurrences, HistoryPair::kOnPhone);
  ASSERT_EQ((*back)[0].phoneOccurrences.size(), 2u);
  EXPECT_EQ((*back)[0].phoneOccurrences[0].id, "41");
  EXPECT_EQ((*back)[0].phoneOccurrences[0].fields, (Fields{{"Day", "1"}}));
  EXPECT_EQ((*back)[1].occurrences, HistoryPair::kOnPc);
  ASSERT_EQ((*back)[1].pcOccurrences.size(), 1u);
  EXPECT_EQ((*back)[1].pcOccurrences[0].id, "C7");
  EXPECT_EQ((*back)[2].occurrences, HistoryPair::kNone);
}

TEST(History, KeepsThePhonesStamp) {
  std::uint32_t stamp = 1;
  // 4000000000 is above 2147483647, so the stamp has to pass through the file as an unsigned
  // 32-bit number.
  ASSERT_TRUE(historyFromJson(historyToJson({}, 4000000000u), &stamp));
  EXPECT_EQ(stamp, 4000000000u);
  // stamp still holds 4000000000 here, so the 0 below shows that a missing stamp is written out as
  // 0 and not just left alone.
  ASSERT_TRUE(historyFromJson(R"({"version":1,"pairs":[]})", &stamp));
  EXPECT_EQ(stamp, 0u) << "a history without a stamp has the phone read whole";
}

TEST(History, RefusesADamagedFile) {
  // A value with a character beyond the bytes 0-255.
  const char* notAByte =
      "{\"version\":1,\"pairs\":[{\"phoneId\":\"1\",\"pcId\":\"2\",\"phone\":{\"a\":\"\xe2\x82\xac\"},"
      "\"pc\":{}}]}";
  // The stamp must be a number from 0 to 4294967295, so -5, "5" and 4294967296 are all refused.
  // The other texts are broken JSON, no object, another version, or have a missing or wrongly
  // typed member.
  for (
      const char* text :
      {"", "{", "[]", R"({"version":2,"pairs":[]})", R"({"version":1,"pairs":[{"pcId":"x"}]})",
       R"({"version":1,"pairs":[{"phoneId":"1","pcId":"2","phone":{"a":1},"pc":{}}]})", notAByte,
       R"({"version":1,"phoneStamp":-5,"pairs":[]})", R"({"version":1,"phoneStamp":"5","pairs":[]})",
       R"({"version":1,"phoneStamp":4294967296,"pairs":[]})",
       R"({"version":1,"pairs":[{"phoneId":"","pcId":"2","phone":{},"pc":{},"phoneOccurrences":[{"id":4}]}]})"})
    EXPECT_FALSE(historyFromJson(text)) << text;
}

}  // namespace
}  // namespace tess::jxsync

#include "history.h"

#include <gtest/gtest.h>

namespace tess::jxsync {
namespace {

TEST(History, KeepsEveryByteOfAValue) {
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

TEST(History, LeavesOutTheEnginesOwnFields) {
  const auto back = historyFromJson(historyToJson({{"31", "C", {{"_repBasic", "\x01\x02"}}, {}}}));
  ASSERT_TRUE(back);
  EXPECT_TRUE((*back)[0].phone.empty());
}

TEST(History, RefusesADamagedFile) {
  for (const char* text :
       {"", "{", "[]", R"({"version":2,"pairs":[]})", R"({"version":1,"pairs":[{"pcId":"x"}]})",
        R"({"version":1,"pairs":[{"phoneId":"1","pcId":"2","phone":{"a":1},"pc":{}}]})",
        "{\"version\":1,\"pairs\":[{\"phoneId\":\"1\",\"pcId\":\"2\",\"phone\":{\"a\":\"\xe2\x82\xac\"},"
        "\"pc\":{}}]}"})
    EXPECT_FALSE(historyFromJson(text)) << text;
}

}  // namespace
}  // namespace tess::jxsync

// The judgement of the phone's replies in the AT dialogue.

#include <gtest/gtest.h>

#include "phone/link/serial/at_reply.h"

namespace {

TEST(AtReply, PassesOnTheExpectedTextAndTellsNoCarrierOnlyAtTheEnd) {
  const struct {
    const char* reply;
    const char* expected;
    int result;
  } cases[] = {
      {"\r\nOK\r\n", "OK\r\n", 0},     {"AT\r\r\nOK\r\n", "OK\r\n", 0},  // an echo before it does no harm
      {"\r\nOK", "OK\r\n", 1},  // the line end is part of what is expected
      {"\r\nERROR\r\n", "OK\r\n", 1},  {"", "OK\r\n", 1},
      {"\r\nNO CARRIER", "OK\r\n", 5}, {"\r\nNO CARRIER\r\n", "OK\r\n", 1},
      {"\r\nCONNECT", "CONNECT", 0},   {"\r\nCONNECT\r\n", "CONNECT", 0},
      {"CONNECT 19200", "CONNECT", 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(serial::judgeAtReply(c.reply, c.expected), c.result)
        << testing::PrintToString(std::string(c.reply));
}

TEST(AtReply, FindsAPatternOnlyWhereTheTextEndsWithIt) {
  EXPECT_EQ(serial::findSubString("xxNO CARRIER", "NO CARRIER"), 2u);
  EXPECT_EQ(serial::findSubString("NO CARRIER", "NO CARRIER"), 0u);
  EXPECT_EQ(serial::findSubString("NO CARRIERx", "NO CARRIER"), std::string_view::npos);
  EXPECT_EQ(serial::findSubString("NO", "NO CARRIER"), std::string_view::npos);
}

}  // namespace

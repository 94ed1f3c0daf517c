// Numbered messages: the SDK's string table and the engine's message module.
#include "sdk/support/messages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/test_env.h"

namespace {
HMODULE self() { return GetModuleHandleA(nullptr); }
}  // namespace

TEST(Messages, ArgumentsGoWhereTheMarkersAre) {
  HMODULE module = self();
  char text[128];
  ASSERT_EQ(JXLoadMsg(&module, 4010, text, sizeof text, {"Phone"}), kJxOk);
  EXPECT_STREQ(text, "\r\n     =>Phone: Value truncated to maximum field length.");
  ASSERT_EQ(JXLoadMsg(&module, 4201, text, sizeof text, {"Start", "2001-02-30"}), kJxOk);
  EXPECT_EQ(std::string(text).rfind("The date field \"Start\" has an invalid", 0), 0u) << text;
  EXPECT_NE(std::string(text).find("value \"2001-02-30\"."), std::string::npos);
  ASSERT_EQ(JXLoadMsg(&module, 4003, text, sizeof text), kJxOk);
  EXPECT_STREQ(text, "Insufficient memory to proceed.");
}

TEST(Messages, AMissingNumberSaysSoAndAFullBufferIsCut) {
  HMODULE module = self();
  char text[64];
  EXPECT_EQ(JXLoadMsg(&module, 4081, text, sizeof text), kJxMsgNotFound);
  EXPECT_STREQ(text, "Msg #4081 not found. ");
  char small[8];
  EXPECT_EQ(JXLoadMsg(&module, 4081, small, sizeof small), kJxMsgNotFound);
  EXPECT_STREQ(small, "Msg #40");
  char tiny[12];
  EXPECT_EQ(JXLoadMsg(&module, 4010, tiny, sizeof tiny, {"A very long field name"}), kJxMsgTruncated);
  EXPECT_EQ(std::strlen(tiny), 11u);
  EXPECT_EQ(std::string(tiny), std::string("\r\n     =>A "));
}

TEST(Messages, TheEngineModuleHoldsThePromptTexts) {
  HMODULE module = LoadLibraryA((tess::test::binDir() / "JXENGMSG.DLL").string().c_str());
  ASSERT_NE(module, nullptr);
  char text[64];
  EXPECT_EQ(JXLoadMsg(&module, 4521, text, sizeof text, {"DATA.OR4"}), kJxOk);
  EXPECT_STREQ(text, "Password for DATA.OR4");
  EXPECT_NE(FindResourceA(module, "PASSWORD", MAKEINTRESOURCEA(5)), nullptr);
  FreeLibrary(module);
}

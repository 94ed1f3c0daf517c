// The plug-in's resource library: the RTF texts make a valid document, and the alarm,
// Planner and dialog resources that the plug-in and the file library look for are there.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "contracts/organizer_resources.h"
#include "organizer/rtf/rtf_reader.h"
#include "organizer/rtf/rtf_writer.h"
#include "support/test_env.h"

namespace tess::organizer {
namespace {

class ResourceLibrary : public ::testing::Test {
 public:
  void SetUp() override {
    module_ = LoadLibraryExA((tess::test::binDir() / kResourceLibrary).string().c_str(), nullptr,
                             LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module_, nullptr);
  }
  void TearDown() override {
    if (module_) FreeLibrary(module_);
  }

  std::string string(UINT id) {
    char buffer[1024] = {};
    const int n = LoadStringA(module_, id, buffer, sizeof buffer);
    return std::string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
  }

  HMODULE module_ = nullptr;
};

TEST_F(ResourceLibrary, RtfTextsMakeADocumentThatReadsBack) {
  HRSRC found = FindResourceA(module_, MAKEINTRESOURCEA(ORG_RES_RTF_HEADER), MAKEINTRESOURCEA(10));
  ASSERT_NE(found, nullptr);
  const auto* header = static_cast<const char*>(LockResource(LoadResource(module_, found)));
  const auto size = SizeofResource(module_, found);
  ASSERT_GT(size, 0u);
  ASSERT_EQ(header[size - 1], '\0') << "the header is NUL-terminated";

  const std::string paragraph = string(ORG_RES_RTF_PARAGRAPH);
  const std::string closing = string(ORG_RES_RTF_CLOSING);
  const std::string tab = string(ORG_RES_RTF_TAB);
  for (const auto& s : {paragraph, closing, tab}) {
    EXPECT_FALSE(s.empty());
    EXPECT_LE(s.size(), static_cast<std::size_t>(kMaxRtfStringLength));
  }

  const auto doc = composeRtf("First line\n\tsecond {line}", {header, paragraph, closing, tab}, 31999);
  EXPECT_TRUE(isRtfText(doc.rtf));
  std::string text(256, '\0');
  bool faulted = false;
  text.resize(CRtfRead().Convert(doc.rtf, text, [&](RtfFault, long) { faulted = true; }));
  EXPECT_FALSE(faulted);
  EXPECT_EQ(text, "First line\r\n\tsecond {line}");
}

TEST_F(ResourceLibrary, HoldsTheAlarmPlannerAndDialogResources) {
  EXPECT_FALSE(string(ORG_RES_ALARM_SOUND).empty());
  EXPECT_LT(string(ORG_RES_ALARM_SOUND).size(), 80u);

  const std::string keys = string(ORG_RES_PLANNER_KEYS);
  int count = 1;
  for (const char c : keys) count += c == '|';
  EXPECT_EQ(count, kMaxPlannerKeys);
  const int defaultKey = std::stoi(string(ORG_RES_DEFAULT_PLANNER_KEY));
  EXPECT_GE(defaultKey, 0);
  EXPECT_LT(defaultKey, kMaxPlannerKeys);

  for (const char* dialog : {kLoginDialog, kSectionDialog})
    EXPECT_NE(FindResourceA(module_, dialog, MAKEINTRESOURCEA(5)), nullptr) << dialog;
}

}  // namespace
}  // namespace tess::organizer

/*
 * Checks that message boxes raised in this process are answered without a user, and that their
 * caption and text are recorded in the order they appeared.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "support/message_boxes.h"

namespace tess::test {
namespace {

TEST(MessageBoxWatcher, AnswersBoxesAndRemembersWhatTheySaid) {
  clearSeenMessageBoxes();
  EXPECT_EQ(MessageBoxA(nullptr, "The phone is not connected.", "Tessaline", MB_OK | MB_ICONWARNING), IDOK);
  setMessageBoxAnswer(IDNO);
  EXPECT_EQ(MessageBoxA(nullptr, "Replace the phone's contacts?", "Tessaline", MB_YESNO), IDNO);
  // With 0 no fixed answer is set any more, and this box, whose default button is the second, ends
  // with Cancel.
  setMessageBoxAnswer(0);
  EXPECT_EQ(MessageBoxA(nullptr, "Cancel?", "Tessaline", MB_OKCANCEL | MB_DEFBUTTON2), IDCANCEL);

  const auto seen = seenMessageBoxes();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].caption, "Tessaline");
  EXPECT_EQ(seen[0].text, "The phone is not connected.");
  EXPECT_EQ(seen[1].text, "Replace the phone's contacts?");
}

}  // namespace
}  // namespace tess::test

// The Organizer file object without its resource library beside it (this program lies in a
// folder of its own): the user is told once, in the "Fatal" box, and the object is still made.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "contracts/organizer_resources.h"
#include "organizer/file/org_file.h"
#include "support/message_boxes.h"
#include "support/test_env.h"

namespace tess::organizer::test {
namespace {

TEST(MissingResources, AreShownOnceInTheFatalBoxAndTheObjectWorksOnWithoutItsTexts) {
  ASSERT_FALSE(std::filesystem::exists(tess::test::binDir() / kResourceLibrary));
  tess::test::clearSeenMessageBoxes();
  auto ctx = std::make_unique<JXEnvContext>();
  OrgFile file(ctx.get());
  EXPECT_FALSE(file.resourcesLoaded());

  const auto boxes = tess::test::seenMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Fatal");
  EXPECT_NE(boxes[0].text.find(kResourceLibrary), std::string::npos) << boxes[0].text;
  EXPECT_GT(boxes[0].text.size(), std::string(kResourceLibrary).size() + 2) << "the system's reason follows";

  // A note cannot be written without the RTF texts, and the value stays as it was.
  std::string note = "plain";
  EXPECT_EQ(file.TextToRtf(ctx.get(), "Notes", note), kJxNoMemory);
  EXPECT_EQ(note, "plain");
}

}  // namespace
}  // namespace tess::organizer::test

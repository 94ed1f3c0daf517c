// The Windows side of the code page: lead bytes as the system reports them.
#if defined(_WIN32)
#include <gtest/gtest.h>

#include "notes/address/code_pages.h"

namespace tess::notes {
namespace {

TEST(WindowsCodePage, ReportsTheLeadBytesOfTheCodePage) {
  EXPECT_EQ(windowsCodePage(932), test::kCp932);
  EXPECT_EQ(windowsCodePage(1252), test::kCp1252);
  EXPECT_FALSE(windowsCodePage(1252).isDoubleByte());
}

}  // namespace
}  // namespace tess::notes
#endif

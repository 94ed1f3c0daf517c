// The Windows side of the code page: lead bytes as the system reports them, and the settings
// file that names the mail server. The process's own code page is checked by
// ansi_code_page_check.cpp, which runs in a Japanese locale.
#if defined(_WIN32)
#include <gtest/gtest.h>

#include "notes/address/address_list.h"
#include "notes/address/code_pages.h"
#include "support/test_env.h"

namespace tess::notes {
namespace {

TEST(WindowsCodePage, ReportsTheLeadBytesOfTheCodePage) {
  EXPECT_EQ(windowsCodePage(932), test::kCp932);
  EXPECT_EQ(windowsCodePage(1252), test::kCp1252);
  EXPECT_FALSE(windowsCodePage(1252).isDoubleByte());
}

TEST(ReadMailServer, ReadsTheNotesSection) {
  const auto ini = (tess::test::testDir() / "Notes.ini").string();
  tess::test::writeFile(ini, "[Notes]\r\nKeyFilename=user.id\r\nMailServer=CN=Mail01/O=Acme\r\n");
  std::string server, organisation;
  EXPECT_EQ(ReadMailServer(ini.c_str(), server, organisation), 1);
  EXPECT_EQ(server, "Mail01");
  EXPECT_EQ(organisation, "Acme");

  tess::test::writeFile(ini, "[Notes]\r\nKeyFilename=user.id\r\n");
  EXPECT_EQ(ReadMailServer(ini.c_str(), server, organisation), 0);
  EXPECT_EQ(ReadMailServer((tess::test::testDir() / "missing.ini").string().c_str(), server, organisation),
            0);
}

}  // namespace
}  // namespace tess::notes
#endif

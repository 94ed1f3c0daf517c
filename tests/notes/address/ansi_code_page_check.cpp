// Run in a Japanese locale (code page 932): the process's ANSI code page must be read as
// double-byte, so that an address list whose characters hold a backslash and an at-sign as
// second bytes converts unchanged. Exits 0 when it does.
#include <windows.h>

#include <cstdio>
#include <string>

#include "notes/address/address_list.h"
#include "notes/address/code_page.h"

namespace {

class NoDirectory : public tess::notes::AddressDirectory {
 public:
  std::string abbreviateName(std::string_view name) override { return std::string(name); }
  std::optional<tess::notes::MailServer> mailServer() override { return std::nullopt; }
  std::string shortName(std::string_view, const tess::notes::MailServer&) override { return {}; }
};

}  // namespace

int main() {
  NoDirectory directory;
  const std::string entry = "\x95\x5C\x83\x40 Lee <x@host>";
  const std::string converted =
      tess::notes::ConvertAddressList(tess::notes::ansiCodePage(), entry + "\n^^^\n", directory);
  const bool ok = GetACP() == 932 && tess::notes::ansiCodePage().isDoubleByte() && converted == entry;
  std::printf("code page %u, converted \"%s\": %s\n", GetACP(), converted.c_str(), ok ? "passed" : "failed");
  return ok ? 0 : 1;
}

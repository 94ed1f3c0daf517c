// The user's mail server, as Notes.ini names it.
#include <windows.h>

#include <array>

#include "base/bounded_text.h"
#include "notes/address/address_list.h"

namespace tess::notes {

int ReadMailServer(const char* iniPath, std::string& server, std::string& organisation) {
  std::array<char, 129> value{};  // up to 128 characters
  GetPrivateProfileStringA("Notes", "MailServer", "", value.data(), static_cast<DWORD>(value.size()),
                           iniPath);
  const auto parsed = ParseMailServer(fixedText(value));
  if (!parsed) return 0;
  server = parsed->server;
  organisation = parsed->organisation;
  return 1;
}

}  // namespace tess::notes

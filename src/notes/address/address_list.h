// Conversion of a Notes address list (entries each followed by "\n^^^\n") into the one
// comma-separated recipient text that the engine wants.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "notes/address/code_page.h"

namespace tess::notes {

// The separator after every entry of a Notes address list.
inline constexpr std::string_view kNotesListSeparator = "\n^^^\n";

struct MailServer {
  std::string server;
  std::string organisation;
};

// What the conversion asks of Notes: abbreviating a canonical name, the user's mail server,
// and a user's short name in that server's directory.
class AddressDirectory {
 public:
  virtual ~AddressDirectory() = default;
  virtual std::string abbreviateName(std::string_view canonicalName) = 0;
  virtual std::optional<MailServer> mailServer() = 0;
  // The user's "ShortName" in the "$Users" view of the server; empty when none is found.
  virtual std::string shortName(std::string_view userName, const MailServer& server) = 0;
  // A line for the translator's trace log about an entry that did not convert cleanly.
  virtual void log(std::string_view line) { (void)line; }
};

// A [Notes] MailServer value "CN=server/O=organisation" split into its two names; nothing for
// an empty value. Without a '/' the whole value, less any "CN=", is the server.
std::optional<MailServer> ParseMailServer(std::string_view value);

// Canonical names ("CN=...") lose their domain and are abbreviated, or replaced by the user's
// short name when that is an Internet address; every entry is then quoted by its type, parsed
// into recipients and formatted as "name <address>" without type prefixes, leaving out names
// that only repeat the address. A list shorter than one separator gives the empty text. With
// a dump path longer than one character, each entry is appended to that file.
std::string ConvertAddressList(const CodePage& page, std::string_view notesList, AddressDirectory& directory,
                               std::string_view dumpPath = {});

#if defined(_WIN32)
// Reads [Notes] MailServer of the Notes.ini at `iniPath`: 1 when it is set, else 0.
int ReadMailServer(const char* iniPath, std::string& server, std::string& organisation);
#endif

}  // namespace tess::notes

// What the address conversion asks of Notes, answered by the session and by the directory
// look-up of the Notes C library (nNOTES.dll, bound by ordinal).
#pragma once

#include <windows.h>

#include <string>

#include "lncpp.h"
#include "notes/address/address_list.h"
#include "notes/address/name_lookup.h"

namespace tess::notes {

// The directory calls of the Notes C library. A library that cannot be loaded, or that lacks
// one of the calls, answers every look-up as not found.
class NotesNameDirectory final : public NameDirectoryApi {
 public:
  explicit NotesNameDirectory(const char* library = "nNOTES.dll");
  ~NotesNameDirectory() override;
  NotesNameDirectory(const NotesNameDirectory&) = delete;
  NotesNameDirectory& operator=(const NotesNameDirectory&) = delete;

  bool bound() const { return bound_; }
  std::uint16_t lookup(std::string_view server, std::string_view nameSpace, std::string_view name,
                       std::string_view item, std::vector<DirectoryItem>& matches) override;

 private:
  HMODULE library_ = nullptr;
  bool bound_ = false;
  void* calls_[8] = {};
};

class NotesAddressDirectory final : public AddressDirectory {
 public:
  // `notesIni`: the session's Notes.ini, whose [Notes] MailServer names the user's server.
  NotesAddressDirectory(const LNNotesSession& session, std::string notesIni, NameDirectoryApi& names)
      : session_(session), notesIni_(std::move(notesIni)), names_(names) {}

  std::string abbreviateName(std::string_view canonicalName) override;
  std::optional<MailServer> mailServer() override;
  std::string shortName(std::string_view userName, const MailServer& server) override;
  void log(std::string_view line) override;

 private:
  const LNNotesSession& session_;
  std::string notesIni_;
  NameDirectoryApi& names_;
};

}  // namespace tess::notes

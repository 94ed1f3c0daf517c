// The directory look-up bound by ordinal, and the session's answers for the address conversion.

#include "notes/email/address_directory.h"

#include <array>
#include <cstring>

#include "base/bounded_text.h"
#include "contracts/jx_status.h"
#include "contracts/notes_name_lookup.h"
#include "notes/email/notes_calls.h"

namespace tess::notes {
namespace {

namespace nc = tess::notes_c;

enum Call { kLookup, kLock, kUnlock, kFree, kNextName, kNextMatch, kLocateItem, kTextEntry, kCallCount };
constexpr WORD kOrdinals[kCallCount] = {
    nc::kOrdinalNameLookup, nc::kOrdinalLockObject,       nc::kOrdinalUnlockObject,
    nc::kOrdinalMemFree,    nc::kOrdinalLocateNextName,   nc::kOrdinalLocateNextMatch,
    nc::kOrdinalLocateItem, nc::kOrdinalGetTextListEntry,
};
// The longest list entry read; longer ones are cut by the library.
constexpr WORD kEntrySize = 512;

template <typename Fn>
Fn as(void* address) {
  return reinterpret_cast<Fn>(address);
}

// `text` followed by its terminator, as the packed texts of a look-up are.
std::string packed(std::string_view text) { return std::string(text) + '\0'; }

}  // namespace

NotesNameDirectory::NotesNameDirectory(const char* library) : library_(LoadLibraryA(library)) {
  if (!library_) return;
  bound_ = true;
  for (int i = 0; i < kCallCount; ++i) {
    calls_[i] = reinterpret_cast<void*>(GetProcAddress(library_, MAKEINTRESOURCEA(kOrdinals[i])));
    bound_ = bound_ && calls_[i] != nullptr;
  }
}

NotesNameDirectory::~NotesNameDirectory() {
  if (library_) FreeLibrary(library_);
}

std::uint16_t NotesNameDirectory::lookup(std::string_view server, std::string_view nameSpace,
                                         std::string_view name, std::string_view item,
                                         std::vector<DirectoryItem>& matches) {
  matches.clear();
  if (!bound_) return nc::kStatusNoSuchServer;
  const std::string serverText(server), spaces = packed(nameSpace), names = packed(name),
                                        items = packed(item);
  nc::DHANDLE buffer = 0;
  if (const nc::STATUS status = as<nc::NameLookupFn>(calls_[kLookup])(
          serverText.c_str(), 0, 1, spaces.c_str(), 1, names.c_str(), 1, items.c_str(), &buffer))
    return status;
  void* locked = as<nc::LockObjectFn>(calls_[kLock])(buffer);
  WORD count = 0;
  void* entry = locked ? as<nc::LocateNextNameFn>(calls_[kNextName])(locked, nullptr, &count) : nullptr;
  const auto nextMatch = as<nc::LocateNextMatchFn>(calls_[kNextMatch]);
  for (void* match = entry ? nextMatch(locked, entry, nullptr) : nullptr; match;
       match = nextMatch(locked, entry, match)) {
    DirectoryItem found;
    WORD type = 0, size = 0;
    const void* data = as<nc::LocateItemFn>(calls_[kLocateItem])(match, 0, &type, &size);
    if (data) {
      found.type = type;
      if (type == nc::kTypeText) {
        found.texts.emplace_back(static_cast<const char*>(data), size);
      } else if (type == nc::kTypeNumber && size >= sizeof(double)) {
        double number = 0;
        std::memcpy(&number, data, sizeof number);
        found.numbers.push_back(number);
      } else if (type == nc::kTypeTextList) {
        std::array<char, kEntrySize> text{};
        for (WORD i = 0;; ++i) {
          const nc::STATUS status =
              as<nc::GetTextListEntryFn>(calls_[kTextEntry])(match, 0, i, text.data(), kEntrySize);
          if (status == nc::kStatusEndOfList) break;
          if (status) {
            found.status = status;
            break;
          }
          found.texts.emplace_back(fixedText(text));
        }
      }
    }
    matches.push_back(std::move(found));
  }
  as<nc::UnlockObjectFn>(calls_[kUnlock])(buffer);
  as<nc::MemFreeFn>(calls_[kFree])(buffer);
  return 0;
}

std::string NotesAddressDirectory::abbreviateName(std::string_view canonicalName) {
  LNString out;
  if (notesCall([&] { return session_.AbbreviateName(std::string(canonicalName), &out); }))
    return std::string(canonicalName);
  return out.str();
}

std::optional<MailServer> NotesAddressDirectory::mailServer() {
  MailServer server;
  if (!ReadMailServer(notesIni_.c_str(), server.server, server.organisation)) return std::nullopt;
  return server;
}

std::string NotesAddressDirectory::shortName(std::string_view userName, const MailServer& server) {
  std::array<char, kItemTextSize> text{};
  if (LookupShortName(names_, userName, server.server, server.organisation, text)) return {};
  return std::string(fixedText(text));
}

void NotesAddressDirectory::log(std::string_view line) { JXUTTrace0(std::string(line).c_str()); }

}  // namespace tess::notes

// The parts of reading an Organizer file that need only the file library: what an open's
// failure means, which sections of a kind a translation walks, a section's field table,
// unique ids as text, and deleting a record wherever it lies among the walked sections.
//
// Failures come back as statuses; the caller reports them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "contracts/jx_status.h"
#include "contracts/orgapi.h"
#include "organizer/api/org_api_library.h"

namespace tess::organizer {

inline constexpr std::size_t kMaxSectionName = 40;
inline constexpr std::size_t kMaxFieldName = 63;
inline constexpr std::size_t kMaxUniqueIdText = 79;

// The status of a failed open, from the library's error number (its low 16 bits). A file kept
// in a Notes database (`notesBased`) reports its access failures as a failed logon.
JXStatus statusForOpenError(std::int32_t orgError, bool notesBased);

// The names of the file's sections of `kind`, in the reverse of the library's order. Hidden
// sections are left out, except the Address sections of a Notes-based file. A file without
// such a section gives kJxCannotOpenCategory, and so does a failed enumeration or a section
// that cannot be opened or whose kind cannot be read, which would otherwise be left out unseen.
JXStatus listSections(const OrgApiLibrary& api, orgapi::OrgHandle file, std::int32_t kind, bool notesBased,
                      std::vector<std::string>& names);

struct FieldEntry {
  std::string name;
  std::int32_t id = 0;
  std::int32_t type = 0;
};

// The field table of an open section, no longer than the count the library reports. A
// section without fields, or a field whose type cannot be read, gives kJxNoAccessToData.
JXStatus readFieldTable(const OrgApiLibrary& api, orgapi::OrgHandle section, std::vector<FieldEntry>& fields);

// "record|second" as the engine keeps a record's unique id; the second part is 0 for a
// Notes-based file.
std::string uniqueIdText(const orgapi::OrgUniqueKey& key, bool notesBased);
// The unique id of an engine text: nothing for an empty or too long text, (0, 0) for one
// without a number on each side of a "|".
std::optional<orgapi::OrgUniqueKey> parseUniqueId(std::string_view text);

// Deletes the record with `key` from the first of `sections` that holds it.
// kJxCannotOpenCategory without sections, kJxOrganizerReadError when no section holds it,
// kJxOrganizerDeleteError when the library refuses.
JXStatus deleteByUniqueId(const OrgApiLibrary& api, orgapi::OrgHandle file,
                          const std::vector<std::string>& sections, const orgapi::OrgUniqueKey& key);

}  // namespace tess::organizer

// Opening errors, section lists, field tables and deletes over the file library.

#include "organizer/api/org_file_access.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "base/bounded_text.h"
#include "contracts/organizer_fields.h"

namespace tess::organizer {
namespace {

using orgapi::OrgHandle;

struct OpenErrorRow {
  std::int32_t error;
  JXStatus status;
};

constexpr JXStatus kNotesAccess = -1;  // marks the rows whose status depends on the file's home

// clang-format off
constexpr std::array<OpenErrorRow, 17> kOpenErrors{{
    {7, kJxDataFileInUse}, {21, kJxDataFileInUse},
    {9, kJxCannotComplete}, {19, kJxCannotComplete}, {22, kJxCannotComplete},
    {10, kJxCancelled}, {11, kJxCancelled}, {12, kJxCancelled}, {13, kJxCancelled},
    {18, kNotesAccess}, {54, kNotesAccess}, {63, kNotesAccess}, {68, kNotesAccess}, {90, kNotesAccess},
    {44, kJxNoAccessRights}, {89, kJxNoAccessRights},
    {45, kJxWrongFileType},
}};
// clang-format on

struct SectionScan {
  const OrgApiLibrary* api;
  OrgHandle file;
  std::int32_t kind;
  bool notesBased;
  const std::vector<orgapi::OrgSectionEntry>* table;
  std::vector<std::string>* names;
  std::int32_t count;
  bool failed = false;  // a section could not be looked at: the list would leave it out
};

std::int32_t __stdcall countSection(const char*, void* context) {
  ++static_cast<SectionScan*>(context)->count;
  return 1;
}

bool hiddenInTable(const SectionScan& scan, std::string_view name) {
  for (const auto& entry : *scan.table)
    if (fixedText(entry.name) == name) return (entry.flags & orgapi::kSectionHidden) != 0;
  return false;
}

std::int32_t __stdcall keepSection(const char* name, void* context) {
  auto& scan = *static_cast<SectionScan*>(context);
  const std::string_view text(name ? name : "");
  if (text.empty() || text.size() > kMaxSectionName) return 1;  // no section of ours can have that name
  // A section that the enumeration names but that cannot be opened or told apart would drop
  // its records from the run unseen, so the whole listing fails instead.
  const OrgHandle section = scan.api->sectionOpen(scan.file, name);
  const std::int32_t kind = section ? scan.api->sectionKind(section) : kNoSection;
  if (section) scan.api->sectionClose(section);
  if (kind == kNoSection) {
    scan.failed = true;
    return 0;
  }
  if (kind != scan.kind) return 1;
  if (!(scan.notesBased && kind == kAddressKind) && hiddenInTable(scan, text)) return 1;
  scan.names->insert(scan.names->begin(), std::string(text));
  return 1;
}

struct FieldScan {
  std::vector<FieldEntry>* fields;
  std::size_t limit;
};

std::int32_t __stdcall keepField(const char* name, std::int32_t id, void* context) {
  auto& scan = *static_cast<FieldScan*>(context);
  const std::string_view text(name ? name : "");
  if (scan.fields->size() >= scan.limit || text.size() > kMaxFieldName) return 1;
  scan.fields->push_back({std::string(text), id, 0});
  return 1;
}

std::optional<std::uint32_t> number(std::string_view text) {
  std::uint32_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

JXStatus statusForOpenError(std::int32_t orgError, bool notesBased) {
  const std::int32_t error = orgError & 0xFFFF;
  for (const auto& row : kOpenErrors)
    if (row.error == error)
      return row.status == kNotesAccess ? (notesBased ? kJxNotesLogonFailed : kJxNoAccessToData) : row.status;
  return kJxPasswordProtected;
}

JXStatus listSections(const OrgApiLibrary& api, OrgHandle file, std::int32_t kind, bool notesBased,
                      std::vector<std::string>& names) {
  names.clear();
  std::vector<orgapi::OrgSectionEntry> table;
  SectionScan scan{&api, file, kind, notesBased, &table, &names, 0};
  if (!api.sectionEnum(file, countSection, &scan)) return kJxCannotOpenCategory;

  table.resize(static_cast<std::size_t>(std::max(scan.count, 0)));
  std::int32_t filled = scan.count;
  if (api.sectionTable(file, table.data(), &filled) == -1) return kJxCannotInitApi;
  table.resize(static_cast<std::size_t>(std::clamp(filled, 0, scan.count)));

  if (!api.sectionEnum(file, keepSection, &scan) || scan.failed || names.empty()) {
    names.clear();
    return kJxCannotOpenCategory;
  }
  return kJxOk;
}

JXStatus readFieldTable(const OrgApiLibrary& api, OrgHandle section, std::vector<FieldEntry>& fields) {
  fields.clear();
  const std::int32_t count = api.fieldCount(section);
  if (count <= 0) return kJxNoAccessToData;
  FieldScan scan{&fields, static_cast<std::size_t>(count)};
  if (!api.fieldEnum(section, keepField, &scan) || fields.empty()) return kJxNoAccessToData;
  // A type the library cannot give would read every value of the field as empty.
  for (auto& field : fields) {
    field.type = api.fieldType(section, field.id);
    if (field.type == 0) return kJxNoAccessToData;
  }
  return kJxOk;
}

std::string uniqueIdText(const orgapi::OrgUniqueKey& key, bool notesBased) {
  return formatString("%lu|%lu", static_cast<unsigned long>(key.record),
                      static_cast<unsigned long>(notesBased ? 0 : key.second));
}

std::optional<orgapi::OrgUniqueKey> parseUniqueId(std::string_view text) {
  if (text.empty() || text.size() > kMaxUniqueIdText) return std::nullopt;
  orgapi::OrgUniqueKey key{0, 0};
  const auto bar = text.find('|');
  if (bar == std::string_view::npos) return key;
  const auto record = number(text.substr(0, bar));
  const auto second = number(text.substr(bar + 1));
  if (record && second) key = {*record, *second};
  return key;
}

JXStatus deleteByUniqueId(const OrgApiLibrary& api, OrgHandle file, const std::vector<std::string>& sections,
                          const orgapi::OrgUniqueKey& key) {
  if (sections.empty()) return kJxCannotOpenCategory;
  for (const auto& name : sections) {
    const OrgHandle section = api.sectionOpen(file, name.c_str());
    if (!section) continue;
    const OrgHandle record = api.recordFind(section, &key);
    if (!record) {
      api.sectionClose(section);
      continue;
    }
    const bool deleted = api.recordDelete(record) != 0;
    api.recordRelease(record);
    api.sectionClose(section);
    return deleted ? kJxOk : kJxOrganizerDeleteError;
  }
  return kJxOrganizerReadError;
}

}  // namespace tess::organizer

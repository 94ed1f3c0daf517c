// Organizer's field lists for tables.vrb name only fields the plug-in can reach: a field of
// the section, an alias of one, a virtual field or an internal field.

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "contracts/organizer_fields.h"
#include "organizer/values/field_names.h"

namespace tess::organizer {
namespace {

std::vector<std::string> columns(const std::string& line) {
  std::vector<std::string> out;
  std::stringstream in(line);
  std::string piece;
  while (std::getline(in, piece, '|')) {
    const auto first = piece.find_first_not_of(' ');
    const auto last = piece.find_last_not_of(' ');
    out.push_back(first == std::string::npos ? "" : piece.substr(first, last - first + 1));
  }
  if (!line.empty() && line.back() == '|') out.emplace_back();
  return out;
}

const SectionLayout* layoutNamed(const std::string& name) {
  for (const auto& layout : kSectionLayouts)
    if (layout.defaultName == name) return &layout;
  return nullptr;
}

std::int32_t indexIn(const SectionLayout& layout, std::string_view name) {
  for (std::size_t i = 0; i < layout.fields.size(); ++i)
    if (layout.fields[i].name == name) return static_cast<std::int32_t>(i);
  return kNoField;
}

TEST(OrganizerFieldLists, NameOnlyFieldsThePlugInCanReach) {
  std::ifstream file(TESS_ORGANIZER_FIELD_LISTS);
  ASSERT_TRUE(file) << TESS_ORGANIZER_FIELD_LISTS;
  const SectionLayout* layout = nullptr;
  std::set<std::string> seen;
  std::set<std::string> lists;
  std::string line;
  int lineNumber = 0;
  while (std::getline(file, line)) {
    ++lineNumber;
    if (line.empty() || line[0] == '#') continue;
    const auto cols = columns(line);
    if (line.starts_with("list ")) {
      layout = layoutNamed(cols[0].substr(5));
      ASSERT_NE(layout, nullptr) << "line " << lineNumber;
      EXPECT_TRUE(lists.insert(cols[0]).second) << "line " << lineNumber;
      seen.clear();
      continue;
    }
    ASSERT_NE(layout, nullptr) << "a field before its list, line " << lineNumber;
    ASSERT_EQ(cols.size(), 11u) << "line " << lineNumber;
    const std::string& name = cols[0];
    EXPECT_LT(name.size(), 32u) << name;
    EXPECT_LT(cols[1].size(), 64u) << name;
    EXPECT_EQ(std::string("ABDNPTY").find(cols[3]) != std::string::npos && cols[3].size() == 1, true) << name;
    EXPECT_TRUE(seen.insert(name).second) << "twice: " << name;

    const bool internal = name.starts_with("_");
    const auto found = findField(name, [&](std::string_view n) { return indexIn(*layout, n); });
    EXPECT_TRUE(internal || found != kNoField) << layout->defaultName << ": " << name;
  }
  EXPECT_EQ(lists.size(), 7u);
}

}  // namespace
}  // namespace tess::organizer

#include "notes/address/name_lookup.h"

#include <gtest/gtest.h>

#include <array>

#include "base/bounded_text.h"

namespace tess::notes {
namespace {

class FakeApi : public NameDirectoryApi {
 public:
  std::uint16_t lookup(std::string_view server, std::string_view nameSpace, std::string_view name,
                       std::string_view item, std::vector<DirectoryItem>& out) override {
    asked = std::string(server) + "|" + std::string(nameSpace) + "|" + std::string(name) + "|" +
            std::string(item);
    out = matches;
    return status;
  }
  std::vector<DirectoryItem> matches;
  std::uint16_t status = 0;
  std::string asked;
};

std::string textOf(const DirectoryItem& item, std::uint16_t expectedStatus = 0) {
  std::array<char, kItemTextSize> out{};
  EXPECT_EQ(LookupItemText(item, out), expectedStatus);
  return std::string(fixedText(out));
}

TEST(LookupItemText, WritesEachItemType) {
  EXPECT_EQ(textOf({.type = kItemNumber, .numbers = {2.5}}), "2.5");
  EXPECT_EQ(textOf({.type = kItemNumberList, .numbers = {1, 1e20, 0.125}}), "1; 1e+20; 0.125");
  EXPECT_EQ(textOf({.type = kItemTime, .times = {"01/02/2001 10:00"}}), "01/02/2001 10:00");
  EXPECT_EQ(textOf({.type = kItemTimeList, .times = {"a", "b"}, .ranges = {{"c", "d"}}}), "a; b; c - d");
  EXPECT_EQ(textOf({.type = kItemText, .texts = {"jsmith@acme"}}), "jsmith@acme");
  EXPECT_EQ(textOf({.type = kItemTextList, .texts = {"js", "jsmith@acme"}}), "js; jsmith@acme");
  EXPECT_EQ(textOf({.type = 0x0600, .texts = {"ignored"}}), "");
}

TEST(LookupItemText, CutsAtTheBufferAndReportsAFailedRead) {
  EXPECT_EQ(textOf({.type = kItemText, .texts = {std::string(600, 'x')}}),
            std::string(kItemTextSize - 1, 'x'));
  EXPECT_EQ(textOf({.type = kItemText, .texts = {"x"}, .status = 0xC123}, 0x0123), "");
}

TEST(LookupShortName, AsksTheUsersViewAndKeepsTheLastMatch) {
  FakeApi api;
  api.matches = {{.type = kItemText, .texts = {"first@x"}}, {}, {.type = kItemText, .texts = {"second@x"}}};
  std::array<char, kItemTextSize> out{};
  EXPECT_EQ(LookupShortName(api, "John Smith/Acme", "Mail01", "Acme", out), 0);
  EXPECT_EQ(fixedText(out), "second@x");
  EXPECT_EQ(api.asked, "Mail01|$Users|John Smith/Acme|ShortName");

  api.status = 0x0104;
  EXPECT_EQ(LookupShortName(api, "John Smith/Acme", "Mail01", "Acme", out), 0);
  EXPECT_EQ(fixedText(out), "");

  api.status = 0;
  api.matches = {{.type = kItemText, .texts = {"a@x"}},
                 {.type = kItemTime, .status = 7},
                 {.type = kItemText, .texts = {"b@x"}}};
  EXPECT_EQ(LookupShortName(api, "u", "s", "o", out), 7);
}

}  // namespace
}  // namespace tess::notes

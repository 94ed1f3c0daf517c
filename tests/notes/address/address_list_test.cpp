#include "notes/address/address_list.h"

#include <gtest/gtest.h>

#include <map>

#include "notes/address/code_pages.h"
#include "support/test_env.h"

namespace tess::notes {
namespace {

using test::kCp1252;
using test::kCp932;

// A directory that abbreviates by dropping the "CN=", "OU=" and "O=" labels and knows the
// short names it is given.
class FakeDirectory : public AddressDirectory {
 public:
  std::string abbreviateName(std::string_view canonical) override {
    abbreviated.emplace_back(canonical);
    std::string result;
    for (std::size_t start = 0; start <= canonical.size();) {
      std::size_t end = canonical.find('/', start);
      if (end == std::string_view::npos) end = canonical.size();
      std::string_view part = canonical.substr(start, end - start);
      if (const auto equals = part.find('='); equals != std::string_view::npos)
        part.remove_prefix(equals + 1);
      if (!result.empty()) result += '/';
      result += part;
      start = end + 1;
    }
    return result;
  }
  std::optional<MailServer> mailServer() override { return server; }
  std::string shortName(std::string_view user, const MailServer& on) override {
    lookedUpOn = on.server;
    const auto found = shortNames.find(std::string(user));
    return found == shortNames.end() ? std::string() : found->second;
  }

  void log(std::string_view line) override { lines.emplace_back(line); }

  std::optional<MailServer> server;
  std::map<std::string, std::string> shortNames;
  std::vector<std::string> lines;
  std::vector<std::string> abbreviated;
  std::string lookedUpOn;
};

std::string notesList(std::initializer_list<std::string_view> entries) {
  std::string list;
  for (const auto entry : entries) (list += entry) += kNotesListSeparator;
  return list;
}

TEST(ConvertAddressList, ConvertsCanonicalNamesAddressesAndPhrases) {
  FakeDirectory directory;
  const std::string list = notesList({"CN=John Smith/OU=Sales/O=Acme@Acme", "jane@host", "Team Leads"});
  EXPECT_EQ(ConvertAddressList(kCp1252, list, directory),
            R"("John Smith"/Sales/Acme, jane@host, Team Leads)");
  EXPECT_EQ(directory.abbreviated, std::vector<std::string>{"CN=John Smith/OU=Sales/O=Acme"});
}

TEST(ConvertAddressList, UsesAShortNameOnlyWhenItIsAnAddress) {
  FakeDirectory directory;
  directory.server = MailServer{"Mail01", "Acme"};
  directory.shortNames = {{"John Smith/Sales/Acme", "jsmith@acme.example"}, {"Ann Lee/Acme", "alee"}};
  const std::string list = notesList({"CN=John Smith/OU=Sales/O=Acme", "CN=Ann Lee/O=Acme@Acme"});
  EXPECT_EQ(ConvertAddressList(kCp1252, list, directory), R"(jsmith@acme.example, "Ann Lee/Acme")");
  EXPECT_EQ(directory.lookedUpOn, "Mail01");
}

TEST(ConvertAddressList, TidiesEntriesAndKeepsQuotedCommas) {
  FakeDirectory directory;
  const struct {
    std::string text;
    std::string_view expected;
  } cases[] = {
      {notesList({"  jdoe @ host"}), "jdoe@host"},
      {notesList({R"("Doe, John" <jd@host>)"}), R"("Doe, John" <jd@host>)"},
      {notesList({"ab@c", "SMTP:", "de@f"}), "ab@c, de@f"},  // an entry that makes no recipient is skipped
      {notesList({"ab@c"}) + "ignored@tail", "ab@c"},
      {"ab@cd, ef@gh", ""},  // no separator: no entries
      {"\n^^^\n", ""},
      {"", ""},
  };
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(ConvertAddressList(kCp1252, text, directory), expected) << text;
}

TEST(ConvertAddressList, AtSignBytesInsideDoubleByteCharactersAreNoAtSigns) {
  // The second byte of the character is an at-sign; the blank after it must stay.
  FakeDirectory directory;
  const std::string name = "\x83\x40 Lee";
  EXPECT_EQ(ConvertAddressList(kCp932, notesList({name}), directory), name);
}

TEST(ConvertAddressList, AppendsEachEntryToTheDumpFile) {
  FakeDirectory directory;
  tess::test::writeFile("dump.txt", "before\n");
  ConvertAddressList(kCp1252, notesList({"ab@c", "CN=Ann/O=Acme"}), directory, "dump.txt");
  EXPECT_EQ(tess::test::readFile("dump.txt"), "before\nab@c\nCN=Ann/O=Acme\n");

  ConvertAddressList(kCp1252, notesList({"ab@c"}), directory, "x");  // one character: no dump
  EXPECT_FALSE(std::filesystem::exists("x"));
}

TEST(ParseMailServer, SplitsServerAndOrganisation) {
  const struct {
    std::string_view value;
    std::optional<std::string_view> server, organisation;
  } cases[] = {
      {"CN=Mail01/O=Acme", "Mail01", "Acme"},
      {"CN=Mail01", "Mail01", ""},
      {"Mail01", "Mail01", ""},
      {"", std::nullopt, std::nullopt},
  };
  for (const auto& [value, server, organisation] : cases) {
    const auto parsed = ParseMailServer(value);
    EXPECT_EQ(parsed.has_value(), server.has_value()) << value;
    if (!parsed || !server) continue;
    EXPECT_EQ(parsed->server, *server) << value;
    EXPECT_EQ(parsed->organisation, *organisation) << value;
  }
}

}  // namespace
}  // namespace tess::notes

// Whole runs of the engine with Lotus Organizer: the built jxxorg32.dll over the Organizer
// file library stand-in, with the phone's and Organizer's field lists of tables.vrb and the map
// the table database derives between them.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "phone_model.h"
#include "run_fixture.h"
#include "support/test_env.h"
#include "tables_json.h"

namespace tess::test {
namespace {

namespace fs = std::filesystem;

class OrganizerRun : public EngineRun {
 public:
  void SetUp() override {
    EngineRun::SetUp();
    const fs::path engine = engineDir_;
    fs::remove(engine / "jxxorg32.fil");
    for (const char* file : {"jxxorg32.dll", "jxxorg32res.dll", "orgapi32.dll", "or4_file.jx", "orgfil32.jx"})
      fs::copy_file(binDir() / file, engine / file, fs::copy_options::overwrite_existing);
    standins::TablesModel model;
    for (const char* part : {"phone_tables.json", "organizer_tables.json"}) {
      std::string error;
      const auto m = standins::tablesFromJson(readFile(binDir() / part), &error);
      ASSERT_TRUE(m) << error;
      standins::mergeTables(model, *m);
    }
    const auto bytes = standins::buildTables(model);
    writeFile(engine / "tables.vrb", std::string(bytes.begin(), bytes.end()));
    fs::copy_file(binDir() / "orgfil32.jx", organizerFile(), fs::copy_options::overwrite_existing);
  }

  static fs::path organizerFile() { return testDir() / "pc.json"; }

  // The Address section's records, each by its field names.
  std::vector<nlohmann::json> addresses() {
    const auto file = nlohmann::json::parse(readFile(organizerFile()));
    for (const auto& s : file["sections"])
      if (s["name"] == "Address") return s["records"].get<std::vector<nlohmann::json>>();
    return {};
  }
};

TEST_F(OrganizerRun, APhoneContactReachesOrganizerOnceAndItsChangeFollows) {
  const std::uint32_t smith = phoneAdd({{0, "Smith"}, {1, "Ann"}});
  ASSERT_EQ(synchronise(), 0);
  auto records = addresses();
  ASSERT_EQ(records.size(), 1u) << readFile(organizerFile());
  EXPECT_EQ(records[0].value("Last Name", ""), "Smith");
  EXPECT_EQ(records[0].value("First Name", ""), "Ann");

  ASSERT_EQ(synchronise(), 0);
  EXPECT_EQ(addresses().size(), 1u);
  EXPECT_EQ(phoneCount(), 1u);

  phoneChange(smith, 1, "Anne");
  ASSERT_EQ(synchronise(), 0);
  records = addresses();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].value("First Name", ""), "Anne");
}

}  // namespace
}  // namespace tess::test

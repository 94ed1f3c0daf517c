// The Organizer file for a Japanese user (run in a Japanese locale): kana reading fields go to
// the engine in half-width katakana, and an alarm is stored on the half hour at or after its
// time, as Organizer's Japanese release shows alarms.

#include <nlohmann/json.hpp>

#include "contracts/jx_repeat.h"
#include "org_translation_fixture.h"
#include "organizer/values/field_names.h"
#include "support/test_env.h"

namespace tess::organizer::test {
namespace {

class Japanese : public TranslationTest {
 protected:
  void SetUp() override {
    TranslationTest::SetUp();
    ASSERT_EQ(PRIMARYLANGID(GetUserDefaultLangID()), LANG_JAPANESE)
        << "the test must run in a Japanese locale";
    RepeatRule none{};
    none.stop = -1;
    none.frequency = 1;
    none.duration = 1;
    setEngineValue("_repBasic", std::string(reinterpret_cast<const char*>(&none), sizeof none));
  }

  // The stored alarm records, as the file keeps them once the session has saved it.
  nlohmann::json reminders() {
    reopen();
    const auto file = nlohmann::json::parse(tess::test::readFile(path_));
    for (const auto& section : file.at("sections"))
      if (section.at("name") == "__REMINDER") return section.value("records", nlohmann::json::array());
    return nlohmann::json::array();
  }
};

TEST_F(Japanese, KanaReadingsGoToTheEngineInHalfWidthKatakana) {
  const struct {
    const char* name;
    const char* value;     // Shift-JIS
    const char* expected;  // towards the engine
  } cases[] = {
      {"KanaName", "\x82\xE2\x82\xDC\x82\xBE", "\xD4\xCF\xC0\xDE"},  // hiragana ya ma da
      {"KanaCompany", "\x83\x4B\x83\x62\x83\x52\x83\x45",
       "\xB6\xDE\xAF\xBA\xB3"},              // katakana ga (small) tsu ko u
      {"KanaName", "\x83\x94", "\xB3\xDE"},  // vu
      {"KanaName", "abc", "abc"},
      {"Name", "\x82\xE2\x82\xDC", "\x82\xE2\x82\xDC"},  // only the reading fields
  };
  use(kContacts);
  for (const auto& c : cases) {
    OrgFile file(ctx_.get());
    ASSERT_EQ(file.Init(ctx_.get()), kJxOk);
    ASSERT_EQ(file.Open(ctx_.get(), kOpenForReading), kJxOk);
    std::string value = c.value;
    file.AdjustOutgoingField(ctx_.get(), c.name, value);
    EXPECT_EQ(value, c.expected) << c.name;
    file.Close(ctx_.get());
  }
}

TEST_F(Japanese, AnAlarmIsStoredOnTheHalfHourBeforeWhichItRings) {
  const struct {
    const char* time;
    const char* stored;  // the alarm record's time
    int offset;          // minutes
    int before;
  } cases[] = {
      {"0910", "2024-03-15 09:30:00", 20, 1},
      {"0930", "2024-03-15 09:30:00", 0, 1},
      {"2345", "2024-03-15 23:30:00", 15, 0},  // past 23:30: rounding up would leave the day
  };
  use(kAppointments);
  for (const auto& c : cases) {
    const std::string id = write(kActionAdd, {{"Subject", 'A', std::string("At ") + c.time},
                                              {"StartDateTime", 'D', "20240316"},
                                              {"Time", 'T', "1000"},
                                              {"DisplayAlarm", 'B', "1"},
                                              {"AlarmDate", 'D', "20240315"},
                                              {"AlarmTime", 'T', c.time}});
    ASSERT_FALSE(id.starts_with("error")) << id;
    const auto alarms = reminders();
    ASSERT_FALSE(alarms.empty()) << c.time;
    const auto& alarm = alarms.back();
    EXPECT_EQ(alarm.value("Alarm Time", ""), c.stored) << c.time;
    EXPECT_EQ(alarm.value("Offset", 0), c.offset) << c.time;
    EXPECT_EQ(alarm.value("Before", 0), c.before) << c.time;
  }
  // Each reads back at the time it was given.
  std::vector<std::string> times;
  for (const auto& r : read({{"AlarmTime", 'T'}})) times.push_back(r.at("AlarmTime"));
  std::sort(times.begin(), times.end());
  EXPECT_EQ(times, (std::vector<std::string>{"0910", "0930", "2345"}));
}

}  // namespace
}  // namespace tess::organizer::test

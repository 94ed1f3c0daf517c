#include "phone/data/recurrence.h"

#include <gtest/gtest.h>

namespace tess::phone_data {
namespace {

std::uint32_t packed(int y, int m, int d) { return packPhoneDate(Date{y, m, d}); }

TEST(PhoneDate, PacksYearMonthAndDay) {
  EXPECT_EQ(packed(2000, 12, 31), (2000u << 16) | (0x0Cu << 8) | 0x1Fu);
  EXPECT_EQ(unpackPhoneDate(packed(2000, 12, 31)), (Date{2000, 12, 31}));
  const struct {
    std::uint32_t date;
    std::optional<std::int32_t> day;
  } cases[] = {{packed(1900, 1, 1), 0},        {packed(2000, 1, 1), 36524},
               {packed(2000, 3, 1), 36584},    {packed(2100, 3, 1), 73108},
               {packed(2499, 12, 31), 219145}, {packed(2000, 2, 30), std::nullopt}};
  for (const auto& [date, day] : cases) EXPECT_EQ(phoneDateDayNumber(date), day) << std::hex << date;
}

TEST(PhoneToEngine, MapsEachRepeatType) {
  PhoneRepeat weekly{kPhoneWeekly, 3};
  weekly.startDate = packed(2024, 3, 5);
  weekly.frequency = 2;
  const auto reading = engineRepeatFromPhone(weekly);
  ASSERT_TRUE(reading);
  EXPECT_EQ(reading->repeat.type, kEngineWeekly);
  EXPECT_EQ(reading->repeat.dayPattern, (std::array<std::int32_t, 7>{0, 0, 1, 0, 0, 0, 0}));
  EXPECT_EQ(reading->repeat.startDate, *dayNumber(Date{2024, 3, 5}));
  EXPECT_EQ(reading->repeat.endDate, kOpenEnded);
  EXPECT_EQ(reading->repeat.frequency, 2);

  PhoneRepeat yearly{kPhoneYearly, 0, 14, 0, 2};
  yearly.stopDate = packed(2030, 2, 14);
  const auto year = engineRepeatFromPhone(yearly);
  ASSERT_TRUE(year);
  EXPECT_EQ(year->repeat.type, kEngineYearly);
  EXPECT_EQ(year->repeat.dayOfMonth, 14);
  EXPECT_EQ(year->repeat.month, 2);
  EXPECT_EQ(year->repeat.endDate, *dayNumber(Date{2030, 2, 14}));

  const auto byPosition = engineRepeatFromPhone(PhoneRepeat{kPhoneMonthlyByPosition, 2, 0, 3});
  ASSERT_TRUE(byPosition);
  EXPECT_EQ(byPosition->repeat.type, kEngineMonthlyByPosition);
  EXPECT_EQ(byPosition->repeat.dayOfWeek, 2);
  EXPECT_EQ(byPosition->repeat.weekOfMonth, 3);
}

TEST(PhoneToEngine, SingleEventsAndMixedRepeatsGiveNoRecurrence) {
  EXPECT_FALSE(engineRepeatFromPhone(PhoneRepeat{kPhoneLastSingleEvent}));
  EXPECT_FALSE(engineRepeatFromPhone(PhoneRepeat{kPhoneNoRepeat}));
  const auto mixed = engineRepeatFromPhone(PhoneRepeat{kPhoneMixedByPosition});
  ASSERT_TRUE(mixed);
  EXPECT_EQ(mixed->repeat.type, kEngineNoRepeat);
  EXPECT_TRUE(mixed->mixedWarning);
  const std::string warning = mixedRepeatWarning(Date{2024, 3, 5}, std::string(80, 's'));
  EXPECT_NE(warning.find("5/3/2024 (dd/mm/yyyy) and subject \"" + std::string(63, 's') + "\"\r\n"),
            std::string::npos);
}

TEST(EngineToPhone, MapsEachRepeatType) {
  EngineRepeat weekly{kEngineWeekly};
  weekly.dayPattern = {0, 1, 0, 1, 0, 0, 0};
  weekly.startDate = *dayNumber(Date{2024, 3, 5});
  weekly.endDate = kOpenEnded;
  weekly.frequency = 1;
  const PhoneRepeat phone = phoneRepeatFromEngine(weekly, PhoneRepeat{});
  EXPECT_EQ(phone.eventType, kPhoneWeekly);
  EXPECT_EQ(phone.dayOfWeek, 2);
  EXPECT_EQ(phone.startDate, packed(2024, 3, 5));
  EXPECT_EQ(phone.stopDate, 0u);
  EXPECT_EQ(phone.frequency, 1);

  EngineRepeat mixed{kEngineMixedByPosition};
  mixed.monthPattern = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1};
  mixed.dayPattern = {1, 0, 0, 0, 0, 0, 1};
  mixed.weekPattern = {0, 0, 0, 0, 1};
  const PhoneRepeat mixedPhone = phoneRepeatFromEngine(mixed, PhoneRepeat{});
  EXPECT_EQ(mixedPhone.eventType, kPhoneMixedByPosition);
  EXPECT_EQ(mixedPhone.monthArray, (1u << 9) | (1u << 11));
  EXPECT_EQ(mixedPhone.dayArray, 0x41);
  EXPECT_EQ(mixedPhone.weekArray, 0x10);

  EXPECT_EQ(phoneRepeatFromEngine(EngineRepeat{2}, PhoneRepeat{}).eventType, kPhoneNoRepeat);
}

TEST(EngineToPhone, AFailedGetterLeavesTheFieldAsItWas) {
  PhoneRepeat before{};
  before.day = 9;
  before.stopDate = packed(2025, 1, 1);
  const PhoneRepeat after = phoneRepeatFromEngine(EngineRepeat{kEngineMonthly}, before);
  EXPECT_EQ(after.eventType, kPhoneMonthly);
  EXPECT_EQ(after.day, 9);
  EXPECT_EQ(after.stopDate, packed(2025, 1, 1));
}

TEST(Repeat, SurvivesTheRoundTripThroughThePhone) {
  EngineRepeat monthly{kEngineMonthly};
  monthly.dayOfMonth = 15;
  monthly.startDate = *dayNumber(Date{2024, 1, 15});
  monthly.endDate = *dayNumber(Date{2024, 12, 15});
  monthly.frequency = 3;
  const auto back = engineRepeatFromPhone(phoneRepeatFromEngine(monthly, PhoneRepeat{}));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->repeat.type, kEngineMonthly);
  EXPECT_EQ(back->repeat.dayOfMonth, 15);
  EXPECT_EQ(back->repeat.startDate, monthly.startDate);
  EXPECT_EQ(back->repeat.endDate, monthly.endDate);
  EXPECT_EQ(back->repeat.frequency, 3);
}

}  // namespace
}  // namespace tess::phone_data

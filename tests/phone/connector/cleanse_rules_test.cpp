/*
 * Checks the rules that fit a record to what the phone can hold: alarm leads, to-do alarm dates,
 * phone numbers and category names. The rules are plain functions from text or numbers to a
 * result, so the tests need neither a phone nor shared state.
 */
#include "phone/connector/cleanse_rules.h"

#include <gtest/gtest.h>

namespace tess::connector {
namespace {

TEST(AlarmLead, SnapsToTheFirstStepThatHoldsIt) {
  // Leads are in minutes. One between two steps goes up to the next, one past the last step comes
  // down to 2880, and a negative lead gives nothing.
  const struct {
    long long lead;
    std::optional<int> used;
  } cases[] = {{1, 5},   {5, 5},    {7, 10},     {10, 10},     {11, 15},     {45, 60},
               {60, 60}, {61, 120}, {721, 1440}, {1440, 1440}, {4320, 2880}, {-1, std::nullopt}};
  for (const auto& [lead, used] : cases) EXPECT_EQ(snappedAlarmLead(lead), used) << lead;
}

TEST(AlarmTime, MovesTheAlarmToTheSnappedLead) {
  // A result comes back only when the time has to change and the alarm stays on its day. 9:53 is 7
  // minutes ahead of 10:00, so the alarm moves to 9:50.
  const struct {
    const char* eventTime;
    const char* alarmDate;
    const char* alarmTime;
    std::optional<std::string> cleansed;
  } cases[] = {
      {"1000", "20240305", "0953", "0950"},        // lead 7 snaps to 10
      {"1000", "20240305", "0900", std::nullopt},  // lead 60 is a step already
      {"1000", "20240302", "1000", std::nullopt},  // 3 days snaps to 2 days: another day
      {"1000", "20240305", "1030", std::nullopt},  // after the event: left alone
      {"0010", "20240305", "", std::nullopt},      // empty is midnight: lead 10 is a step
      {"1000", "2024035", "0953", std::nullopt},   // unreadable date
  };
  for (const auto& [eventTime, alarmDate, alarmTime, cleansed] : cases)
    EXPECT_EQ(cleansedAlarmTime("20240305", eventTime, alarmDate, alarmTime), cleansed)
        << alarmDate << alarmTime;
}

TEST(ToDoAlarmDate, MovesToTwoDaysBeforeTheDueDate) {
  EXPECT_EQ(clampedToDoAlarmDate("20240320", "20240310"), "20240318");
  // 2024 has a 29 February, so two days before 1 March is the 28th.
  EXPECT_EQ(clampedToDoAlarmDate("20240301", "20240220"), "20240228");  // across a leap February
  EXPECT_EQ(clampedToDoAlarmDate("20240320", "20240318"), "20240318");
  // With no due date there is nothing to measure from, and the alarm date stays.
  EXPECT_EQ(clampedToDoAlarmDate("", "20240318"), "20240318");
}

TEST(PhoneNumber, KeepsOnlyWhatThePhoneDials) {
  // The capital P is kept, the small p is dropped.
  EXPECT_EQ(dialableNumber("+44 (20) 7946-0958 p12 P3 #*x"), "+44207946095812P3#*");
  EXPECT_EQ(dialableNumber(""), "");
}

TEST(CategoryName, KeepsTheFirstWordAndSixtyCharacters) {
  EXPECT_EQ(categoryName("Work, Home").name, "Work");
  EXPECT_TRUE(categoryName("Work, Home").cutAtComma);
  EXPECT_FALSE(categoryName("Family").cutAtComma);
  const std::string longName(70, 'c');
  EXPECT_EQ(categoryName(longName).name, std::string(60, 'c'));
  // The comma lies beyond the 60 characters that are kept, and is reported all the same.
  EXPECT_TRUE(categoryName(std::string(61, 'c') + ",x").cutAtComma);
  EXPECT_EQ(categoryName(std::string(61, 'c') + ",x").name, std::string(60, 'c'));
}

}  // namespace
}  // namespace tess::connector

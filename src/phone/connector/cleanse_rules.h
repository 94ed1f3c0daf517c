// The value rules that make an engine field fit the phone before it is written: alarm leads
// snapped to the phone's steps, dialable phone numbers, category names and to-do alarm dates.
//
// Engine dates are eight digits (year, month, day) and times four (hour, minute). The rules
// compute in local wall-clock minutes, so a lead is the same on both sides of a clock change.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tess::connector {

inline constexpr int kMaxCategoryName = 60;
inline constexpr int kToDoAlarmMaxLeadMinutes = 2 * 24 * 60;

// The phone offers alarm leads in steps; a lead in [minimum, maximum] becomes `leadUsed`.
struct AlarmLeadStep {
  int minimum;
  int maximum;
  int leadUsed;
};

inline constexpr AlarmLeadStep kAlarmLeadSteps[] = {
    {0, 5, 5},       {5, 10, 10},       {11, 15, 15},
    {16, 30, 30},    {31, 60, 60},      {60, 120, 120},
    {120, 180, 180}, {180, 240, 240},   {240, 300, 300},
    {300, 360, 360}, {360, 420, 420},   {420, 480, 480},
    {480, 540, 540}, {540, 600, 600},   {600, 660, 660},
    {660, 720, 720}, {720, 1440, 1440}, {1440, 2147483647, 2880},
};

// The lead the phone uses for `leadMinutes` (> 0), or nothing when no step holds it.
std::optional<int> snappedAlarmLead(long long leadMinutes);

// A phone number reduced to what the phone can dial: digits, '#', '*', '+' and 'P', in order.
std::string dialableNumber(std::string_view number);

// The category name the phone keeps: at most 60 characters, cut before the first comma.
struct CategoryName {
  std::string name;
  bool cutAtComma = false;
};
CategoryName categoryName(std::string_view value);

// The alarm time ("HHMM") that puts the alarm at a lead the phone offers before the event,
// or nothing when the given time already does, the dates are unreadable, or the snapped
// alarm would fall on another day than `alarmDate`. An empty time reads as 00:00.
std::optional<std::string> cleansedAlarmTime(std::string_view eventDate, std::string_view eventTime,
                                             std::string_view alarmDate, std::string_view alarmTime);

// A to-do alarm more than two days before the due date moves to two days before it. Returns
// the alarm date to use (unchanged when it is close enough or a date is unreadable).
std::string clampedToDoAlarmDate(std::string_view dueDate, std::string_view alarmDate);

}  // namespace tess::connector

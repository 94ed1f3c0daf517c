// Which Organizer sections a translation reads, and how the engine's field names reach the
// fields of a section: by the section's own name first, then a virtual field, then an alias.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "contracts/organizer_fields.h"

namespace tess::organizer {

// Engine record types (the context's data category) that the Organizer side serves.
enum EngineCategory : int { kAppointments = 0, kContacts = 3, kToDos = 4, kJournal = 6 };
enum EngineSubtype : int { kAnniversarySubtype = 1, kPlannerSubtype = 2, kCallsSubtype = 9 };

// The section kind that a data category and subtype are read from and written to.
SectionKind sectionKindFor(int category, int subtype);

// Fields that no section holds; the plug-in computes them from the record and its alarm.
enum VirtualField : std::int32_t {
  kAlarmDateField = 1001,
  kDisplayAlarmField = 1002,
  kAlarmLaunchField = 1003,
  kAlarmMessageField = 1004,
  kAlarmTimeField = 1005,
  kAlarmTuneField = 1006,
  kItemDurationField = 1007,
  kTimeField = 1008,
  kCompletedField = 1009,
  kEndTimeField = 1012,
  kEndDateField = 1013,
};

inline constexpr std::int32_t kNoField = -1;
inline constexpr std::string_view kSectionNameField = "SectionName";  // handled before any lookup

// The position of `name` in the section's field table: `indexOf` gives the table's own
// position of a name (kNoField when absent); otherwise a virtual field's code, or the
// position of the field an alias stands for. Names compare exactly.
std::int32_t findField(std::string_view name, const std::function<std::int32_t(std::string_view)>& indexOf);

}  // namespace tess::organizer

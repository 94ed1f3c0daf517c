// The tables of sections, virtual fields and aliases.

#include "organizer/values/field_names.h"

#include <array>

namespace tess::organizer {
namespace {

// Two lookups over constant tables decide where a record's data goes. A data category and subtype
// give the section kind, and an engine field name gives a position in that section's field table
// or a virtual code. The second lookup knows nothing of the section itself and asks the caller's
// callback for positions. No state is kept, so a result depends on the arguments and that callback
// alone.
struct KindRow {
  int category;
  int subtype;  // -1: any
  SectionKind kind;
};

// Searched in order; the first row whose category and subtype match gives the kind.
constexpr std::array<KindRow, 7> kKinds{{
    {kAppointments, kAnniversarySubtype, kAnniversaryKind},
    {kAppointments, kPlannerSubtype, kPlannerKind},
    {kAppointments, -1, kCalendarKind},
    {kContacts, -1, kAddressKind},
    {kToDos, kCallsSubtype, kCallsKind},
    {kToDos, -1, kToDoKind},
    {kJournal, -1, kNotepadKind},
}};

struct VirtualRow {
  std::string_view name;
  VirtualField code;
};

// These codes are returned as they stand, without asking the section again.
constexpr std::array<VirtualRow, 11> kVirtualFields{{
    {"AlarmDate", kAlarmDateField},
    {"DisplayAlarm", kDisplayAlarmField},
    {"AlarmLaunch", kAlarmLaunchField},
    {"AlarmMessage", kAlarmMessageField},
    {"AlarmTime", kAlarmTimeField},
    {"AlarmTune", kAlarmTuneField},
    {"Completed", kCompletedField},
    {"Time", kTimeField},
    {"ItemDuration", kItemDurationField},
    {"EndDate", kEndDateField},
    {"EndTime", kEndTimeField},
}};

struct AliasRow {
  std::string_view name;
  std::string_view field;
};

// The right-hand names must match the section's field table exactly, since they go straight to its
// own lookup.
constexpr std::array<AliasRow, 12> kAliases{{
    {"UniqID", "__UniqID"},
    {"Confidential", "__fConfidential"},
    {"StartDateTime", "Date Time - Sta"},
    {"EndDateTime", "Date Time - End"},
    {"Subject", "Description"},
    {"OrgCostRate", "Cost Rate"},
    {"OrgCostCode", "Cost Code"},
    {"OrgPenciledIn", "Penciled In?"},
    {"OrgDontDoubleBo", "Dont Double Boo"},
    {"OrgDontDoubleBook", "Dont Double Boo"},
    {"OrgRepeat", "Repeated Yearly"},
    {"$Busy", "Takes Time"},
}};

}  // namespace

// Rows with a subtype must stay above the -1 row of their category, or that row would hide them:
// category 0 with subtype 2 gives the Planner, with subtype 5 the Calendar.
SectionKind sectionKindFor(int category, int subtype) {
  for (const auto& row : kKinds)
    if (row.category == category && (row.subtype == -1 || row.subtype == subtype)) return row.kind;
  return kNoSection;
}

std::int32_t findField(std::string_view name, const std::function<std::int32_t(std::string_view)>& indexOf) {
  if (const auto own = indexOf(name); own != kNoField) return own;
  for (const auto& row : kVirtualFields)
    if (row.name == name) return row.code;
  // An alias is resolved once and may still end in kNoField when this section lacks the target
  // field.
  for (const auto& row : kAliases)
    if (row.name == name) return indexOf(row.field);
  return kNoField;
}

}  // namespace tess::organizer

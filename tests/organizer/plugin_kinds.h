// One record of every Organizer section kind, with the fields a run maps and a change to it:
// the cases that the plug-in's tests write, read back, change and disturb.
#pragma once

#include <cstdint>
#include <vector>

#include "organizer/values/field_names.h"
#include "plugin_harness.h"

namespace tess::organizer::test {

using harness::Field;
using harness::Values;

struct KindRun {
  const char* section;
  std::int16_t category, subtype;
  std::vector<Field> fields;
  Values record, change;
  std::int16_t days = 1;  // how long the engine's rule says the entry lasts

  // The record with its change made.
  Values changed() const {
    Values out = record;
    for (const auto& [name, value] : change) out[name] = value;
    return out;
  }
};

inline std::vector<KindRun> kindRuns() {
  return {
      {"Calendar",
       kAppointments,
       0,
       {{"Subject"}, {"StartDateTime", 'D'}, {"Time", 'T'}, {"EndTime", 'T'}, {"Location"}, {"Notes"}},
       {{"Subject", "Review"},
        {"StartDateTime", "20240315"},
        {"Time", "0930"},
        {"EndTime", "1045"},
        {"Location", "Room 4"},
        {"Notes", "Bring the {draft}"}},
       {{"Location", "Room 9"}}},
      {"To Do",
       kToDos,
       0,
       {{"Subject"}, {"StartDateTime", 'D'}, {"EndDateTime", 'D'}, {"Priority", 'N'}},
       {{"Subject", "Call the bank"},
        {"StartDateTime", "20240301"},
        {"EndDateTime", "20240305"},
        {"Priority", "1"}},
       {{"Priority", "3"}}},
      {"Address",
       kContacts,
       0,
       {{"First Name"}, {"Last Name"}, {"Company"}, {"Phone"}, {"E-mail"}},
       {{"First Name", "Ada"},
        {"Last Name", "Byron"},
        {"Company", "Engines"},
        {"Phone", "(20) 7946 x12"},
        {"E-mail", "ada@example.org"}},
       {{"Company", "Analytical Engines"}}},
      {"Calls",
       kToDos,
       kCallsSubtype,
       {{"Subject"}, {"StartDateTime", 'D'}, {"Last Name"}, {"Phone"}},
       {{"Subject", "Supplier"},
        {"StartDateTime", "20240410"},
        {"Last Name", "Smith"},
        {"Phone", "555 0101"}},
       {{"Phone", "555 0102"}}},
      {"Planner",
       kAppointments,
       kPlannerSubtype,
       {{"Subject"}, {"StartDateTime", 'D'}, {"EndDateTime", 'D'}},
       {{"Subject", "Vacation"}, {"StartDateTime", "20240701"}, {"EndDateTime", "20240710"}},
       {{"Subject", "Holiday"}},
       10},
      {"Notepad",
       kJournal,
       0,
       {{"Title"}, {"Text"}},
       {{"Title", "Ideas"}, {"Text", "Braces {} stay"}},
       {{"Title", "More ideas"}}},
      {"Anniversary",
       kAppointments,
       kAnniversarySubtype,
       {{"Subject"}, {"StartDateTime", 'D'}},
       {{"Subject", "Wedding"}, {"StartDateTime", "19990612"}},
       {{"Subject", "Our wedding"}}},
  };
}

}  // namespace tess::organizer::test

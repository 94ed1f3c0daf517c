// The phone half of a run: the phone's records of one section, read and written through the
// phone connector (COM class ConnectorManager) as the engine drives it, in the field names of
// the phone's field lists in tables.vrb.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "reconcile.h"
#include "sdk/repeat/repeat_rule.h"

namespace tess::jxsync {

struct PhoneEntry {
  std::string id;
  Fields fields;  // line breaks as the byte 31
};

struct PhoneChange {
  enum Kind { kAdd, kUpdate, kDelete } kind = kAdd;
  std::string id;                    // update, delete
  Fields fields;                     // add, update: the whole record
  std::vector<std::string> changed;  // update: the fields to write
  // A repeating record: its rule, and its single occurrences, written in its place when the
  // phone cannot hold the rule (an update then deletes the record it replaces).
  std::optional<sdk::Recurrence> rule;
  std::vector<Fields> occurrences;
  bool ruleChanged = false;  // update: the rule was changed or taken away
};

struct PhoneChangeResult {
  bool done = false;
  std::string id;  // the record's identifier afterwards (a new one for an add)
  bool asOccurrences = false;
  std::vector<std::string> occurrenceIds;
};

// One read of a section.
struct PhoneReading {
  std::vector<PhoneEntry> entries;
  // The phone listed only what changed since the stamp it was given: a record it did not list
  // is as it was then, and `deleted` holds the records it listed as deleted.
  bool changesOnly = false;
  std::set<std::string> deleted;
  // The stamp under which the phone now counts its changes, the records listed being taken;
  // 0 when the phone was not told.
  std::uint32_t stamp = 0;
};

class PhoneSide {
 public:
  explicit PhoneSide(int recordType) : recordType_(recordType) {}

  // The connection check that stores the phone's identifiers; false when the phone did not answer.
  static bool logIn();

  // The records changed since `since` when the phone still counts its changes from that stamp,
  // else every record of the section. Nothing when the phone could not be read or `stop`
  // answered true; it is asked before each record. The phone is then told that the records
  // listed are taken: under `since` when it listed only changes, else under `fresh` (0: it is
  // not told).
  std::optional<PhoneReading> read(std::uint32_t since, std::uint32_t fresh,
                                   const std::function<bool()>& stop);
  // The changes in order; each one's outcome. The section stays as it was for a change not done.
  // The phone counts its changes from `stamp` afterwards.
  std::optional<std::vector<PhoneChangeResult>> apply(const std::vector<PhoneChange>& changes,
                                                      std::uint32_t stamp);

  // The phone's field names of the section (those tables.vrb lists for it).
  static std::vector<std::string> fieldNames(int recordType);

 private:
  int recordType_;
};

}  // namespace tess::jxsync

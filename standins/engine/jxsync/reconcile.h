// The comparison at the heart of a synchronisation: both sides' records of one section and the
// history of the last run go in, the writes that bring the two sides into step come out.
// Plain data, no I/O: the run (translate.cpp) reads the sides, applies the plan and records
// the history afterwards from what the sides then hold.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tess::jxsync {

// A record's values by field name, in the PC application's field names.
using Fields = std::map<std::string, std::string>;

// A phone record as the plug-in mapped it into the PC's field names.
struct PhoneRecord {
  std::string id;
  Fields fields;
};

struct PcRecord {
  std::string id;
  Fields fields;
  bool unchanged = false;  // delivered by id only: the same as at the last run
};

// What both sides held, for one pair of records, after the last run that wrote them. A
// repeating record that the other side could not hold as one is paired with the single
// occurrences written there in its place: `phoneId` or `pcId` is then empty, and the
// occurrences are listed with what they held.
struct HistoryPair {
  std::string phoneId;
  std::string pcId;
  Fields phone;  // the phone's record, mapped as for PhoneRecord
  Fields pc;
  enum Occurrences { kNone, kOnPhone, kOnPc } occurrences = kNone;
  std::vector<PhoneRecord> phoneOccurrences;
  std::vector<PcRecord> pcOccurrences;
};

struct SideListing {
  bool read = false;        // false: the side failed to read; nothing of it is judged
  bool fullListing = true;  // false: a record missing from it is not taken as deleted
};

struct SectionInput {
  std::vector<PhoneRecord> phone;
  std::vector<PcRecord> pc;
  std::vector<HistoryPair> history;
  SideListing phoneListing;
  SideListing pcListing;
  // The phone erased its section as the run read it; the PC's records fill it. Whatever the
  // phone still holds is left alone.
  bool importMode = false;
  // Whether a phone record (sanitised) and a PC record hold the same entry; values cut or
  // cleansed for the phone count as the same.
  std::function<bool(const Fields& phone, const Fields& pc)> same;
};

// A write, and the record it pairs with on the other side once it has been made.
struct PhoneWrite {
  enum Kind { kAdd, kUpdate, kDelete } kind = kAdd;
  std::string phoneId;               // update, delete
  std::string pcId;                  // the PC record it comes from (add, update)
  Fields pc;                         // the values to write, in the PC's field names
  std::vector<std::string> changed;  // update: the PC fields that changed; only they are written
};

struct PcWrite {
  enum Kind { kAdd, kUpdate, kDelete } kind = kAdd;
  std::string pcId;     // update, delete
  std::string phoneId;  // the phone record it comes from (add, update)
  Fields fields;        // the whole record to write (update: the PC's own values, changed ones replaced)
  std::vector<std::string> changed;  // update: the fields that changed on the phone
  // A repeating record's single occurrences, written in its place if the application cannot
  // hold its rule (filled in by the run, not by the comparison).
  std::vector<Fields> occurrences;
};

// A pair that is already in step and stays as it is.
struct KeptPair {
  std::string phoneId;
  std::string pcId;
};

struct Plan {
  std::vector<PhoneWrite> phone;
  std::vector<PcWrite> pc;
  std::vector<KeptPair> kept;
  bool empty() const { return phone.empty() && pc.empty(); }
};

// Nothing when either side failed to read: a run then writes nothing for the section.
std::optional<Plan> reconcile(const SectionInput& input);

// The fields whose values differ between two versions of a record (a missing field reads as
// empty); names beginning with '_' are the engine's own and never compared, but for the
// repeat rule (_repBasic, _repExcl), which is the record's own.
std::vector<std::string> changedFields(const Fields& before, const Fields& after);
bool isRepeatField(const std::string& name);

}  // namespace tess::jxsync

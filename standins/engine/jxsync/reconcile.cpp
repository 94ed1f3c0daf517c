/*
 * Compares both sides' records with the versions stored at the last run and plans the writes that
 * bring them into step, without carrying them out. History pairs are judged first and mark their
 * records as used; what is left is then matched by content or planned as new. A side counts as
 * changed when it differs from its own stored version, so the two sides' values are compared
 * directly only when both changed or no history exists.
 */
#include "reconcile.h"

#include <set>

namespace tess::jxsync {
namespace {

// Names with a leading underscore are left out of comparisons, except the two repeat fields, so a
// changed rule counts as a changed record.
bool isEngineField(const std::string& name) {
  return !name.empty() && name[0] == '_' && !isRepeatField(name);
}

// Gives valueOf something lasting to refer to when a field is missing; a reference to a temporary
// would dangle.
const std::string kEmptyValue;

const std::string& valueOf(const Fields& fields, const std::string& name) {
  const auto found = fields.find(name);
  return found == fields.end() ? kEmptyValue : found->second;
}

// The PC's record with the fields that changed on the phone taken over; whatever else the PC
// holds (fields the phone lacks, values the phone holds cut short) stays as the PC has it.
Fields mergedIntoPc(const Fields& pc, const Fields& phoneBefore, const Fields& phoneNow) {
  // A field that vanished from the phone's record is set to empty here, not removed.
  Fields merged = pc;
  for (const auto& name : changedFields(phoneBefore, phoneNow)) merged[name] = valueOf(phoneNow, name);
  return merged;
}

// Holds a reference to the input and pointers into its records, so the input must outlive it. Good
// for one run, which moves the plan out.
class Planner {
 public:
  explicit Planner(const SectionInput& input) : in_(input) {
    same_ =
        in_.same ? in_.same : [](const Fields& a, const Fields& b) { return changedFields(a, b).empty(); };
    for (const auto& r : in_.phone) phone_[r.id] = &r;
    for (const auto& r : in_.pc) pc_[r.id] = &r;
  }

  Plan run() {
    if (in_.importMode) return replacePhone();
    for (const auto& pair : in_.history) judgePair(pair);
    matchUnpaired();
    return std::move(plan_);
  }

 private:
  Plan replacePhone() {
    // Plans adds alone: neither the history nor the phone's present records are consulted.
    for (const auto& r : in_.pc) plan_.phone.push_back({PhoneWrite::kAdd, {}, r.id, r.fields, {}});
    return std::move(plan_);
  }

  void judgePair(const HistoryPair& pair) {
    const PhoneRecord* p = find(phone_, pair.phoneId);
    const PcRecord* c = find(pc_, pair.pcId);
    // A record is claimed by the first history pair that names it; for a later pair it counts as
    // not listed.
    if (p && !usedPhone_.insert(p->id).second) p = nullptr;
    if (c && !usedPc_.insert(c->id).second) c = nullptr;
    // A record that a partial listing leaves out, or that came by id only, is as it was.
    const Fields* phoneNow = p ? &p->fields : (in_.phoneListing.fullListing ? nullptr : &pair.phone);
    const Fields* pcNow = c && !c->unchanged ? &c->fields : nullptr;
    // Null from here on means deleted, which only a full listing can show.
    if (!pcNow && ((c && c->unchanged) || !in_.pcListing.fullListing)) pcNow = &pair.pc;

    const bool phoneChanged = phoneNow && !changedFields(pair.phone, *phoneNow).empty();
    const bool pcChanged = pcNow && !changedFields(pair.pc, *pcNow).empty();

    if (phoneNow && pcNow) {
      // If neither side changed, the pair is kept without comparing the two sides with each other.
      const bool inStep = phoneChanged == pcChanged && (!phoneChanged || same_(*phoneNow, *pcNow));
      if (inStep) {
        plan_.kept.push_back({pair.phoneId, pair.pcId});
      } else if (pcChanged && !phoneChanged) {
        plan_.phone.push_back(
            {PhoneWrite::kUpdate, pair.phoneId, pair.pcId, *pcNow, changedFields(pair.pc, *pcNow)});
      } else if (phoneChanged && !pcChanged) {
        plan_.pc.push_back({PcWrite::kUpdate, pair.pcId, pair.phoneId,
                            mergedIntoPc(*pcNow, pair.phone, *phoneNow),
                            changedFields(pair.phone, *phoneNow)});
      } else {
        // Changed on both sides: neither version is lost, each side gets the other's as a new entry.
        plan_.pc.push_back({PcWrite::kAdd, {}, pair.phoneId, *phoneNow, {}});
        plan_.phone.push_back({PhoneWrite::kAdd, {}, pair.pcId, *pcNow, {}});
      }
    } else if (phoneNow) {
      // Deleted on the PC: a change made on the phone since wins over the delete.
      if (phoneChanged)
        plan_.pc.push_back({PcWrite::kAdd, {}, pair.phoneId, *phoneNow, {}});
      else
        plan_.phone.push_back({PhoneWrite::kDelete, pair.phoneId, {}, {}, {}});
    } else if (pcNow) {
      // The same rule the other way round: a change on the PC outlives a deletion on the phone.
      // When both sides are gone, nothing is planned and the pair drops out.
      if (pcChanged)
        plan_.phone.push_back({PhoneWrite::kAdd, {}, pair.pcId, *pcNow, {}});
      else
        plan_.pc.push_back({PcWrite::kDelete, pair.pcId, {}, {}, {}});
    }
  }

  // Records without history: equal ones on both sides are paired, the rest are new.
  void matchUnpaired() {
    std::vector<const PcRecord*> pcLeft;
    for (const auto& c : in_.pc)
      if (!usedPc_.count(c.id) && !c.unchanged) pcLeft.push_back(&c);
    for (const auto& p : in_.phone) {
      if (usedPhone_.count(p.id)) continue;
      usedPhone_.insert(p.id);
      const PcRecord* match = nullptr;
      // A match empties its slot, so each PC record is used once: of two equal phone records
      // facing one PC record, the first is kept as a pair and the second is added to the PC.
      for (auto& c : pcLeft)
        if (c && same_(p.fields, c->fields)) {
          match = c;
          c = nullptr;
          break;
        }
      if (match)
        plan_.kept.push_back({p.id, match->id});
      else
        plan_.pc.push_back({PcWrite::kAdd, {}, p.id, p.fields, {}});
    }
    for (const PcRecord* c : pcLeft)
      if (c) plan_.phone.push_back({PhoneWrite::kAdd, {}, c->id, c->fields, {}});
  }

  template <typename Record>
  static const Record* find(const std::map<std::string, const Record*>& index, const std::string& id) {
    const auto found = index.find(id);
    return found == index.end() ? nullptr : found->second;
  }

  const SectionInput& in_;
  std::function<bool(const Fields&, const Fields&)> same_;
  std::map<std::string, const PhoneRecord*> phone_;
  std::map<std::string, const PcRecord*> pc_;
  std::set<std::string> usedPhone_, usedPc_;
  Plan plan_;
};

}  // namespace

bool isRepeatField(const std::string& name) { return name == "_repBasic" || name == "_repExcl"; }

// A missing field equals an empty one: {A=1, B=""} against {A=1, C=2} gives just C. Names come
// back sorted.
std::vector<std::string> changedFields(const Fields& before, const Fields& after) {
  std::set<std::string> names;
  for (const auto& [name, value] : before) names.insert(name);
  for (const auto& [name, value] : after) names.insert(name);
  std::vector<std::string> changed;
  for (const auto& name : names)
    if (!isEngineField(name) && valueOf(before, name) != valueOf(after, name)) changed.push_back(name);
  return changed;
}

std::optional<Plan> reconcile(const SectionInput& input) {
  // An unread side has an empty list, which could otherwise pass for everything having been
  // deleted.
  if (!input.phoneListing.read || !input.pcListing.read) return std::nullopt;
  return Planner(input).run();
}

}  // namespace tess::jxsync

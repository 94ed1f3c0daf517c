// The comparison of one section: both sides and the history in, the writes out. Each case
// describes the plan in short lines: "phone+ C1" adds PC record C1 to the phone, "phone~ P1<-C1
// Name" updates P1 from C1 (the fields named), "pc~ C1<-P1 Name=Ann" rewrites C1 with those
// values, "phone- P1" and "pc- C1" delete, "kept P1=C1" leaves a pair as it is.
#include "reconcile.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tess::jxsync {
namespace {

// Each field comes out as " name=value" with its space in front, so the text can follow an id
// directly.
std::string describe(const Fields& fields) {
  std::string out;
  for (const auto& [name, value] : fields) out.append(" ").append(name).append("=").append(value);
  return out;
}

// The lines are sorted, so a test does not depend on the order in which reconcile lists its
// writes. An update of the phone shows just the names of the changed fields, while one of the PC
// shows every value, because those fields are what the PC record will hold.
std::vector<std::string> lines(const Plan& plan) {
  std::vector<std::string> out;
  for (const auto& w : plan.phone) {
    if (w.kind == PhoneWrite::kAdd) out.push_back("phone+ " + w.pcId + describe(w.pc));
    if (w.kind == PhoneWrite::kDelete) out.push_back("phone- " + w.phoneId);
    if (w.kind == PhoneWrite::kUpdate) {
      std::string line = "phone~ " + w.phoneId + "<-" + w.pcId;
      for (const auto& name : w.changed) line += " " + name;
      out.push_back(line);
    }
  }
  for (const auto& w : plan.pc) {
    if (w.kind == PcWrite::kAdd) out.push_back("pc+ " + w.phoneId + describe(w.fields));
    if (w.kind == PcWrite::kDelete) out.push_back("pc- " + w.pcId);
    if (w.kind == PcWrite::kUpdate) out.push_back("pc~ " + w.pcId + "<-" + w.phoneId + describe(w.fields));
  }
  for (const auto& k : plan.kept) out.push_back("kept " + k.phoneId + "=" + k.pcId);
  std::sort(out.begin(), out.end());
  return out;
}

const Fields ann{{"Name", "Ann"}};
const Fields anne{{"Name", "Anne"}};
const Fields annie{{"Name", "Annie"}};
const Fields bob{{"Name", "Bob"}};
const Fields weekly{{"Name", "Ann"}, {"_repBasic", "weekly"}, {"_UniqueID", "C1"}};
// Differs from weekly in both _repBasic and _UniqueID, but only the first may count as a change.
const Fields fortnightly{{"Name", "Ann"}, {"_repBasic", "fortnightly"}, {"_UniqueID", "C9"}};

struct Case {
  const char* what;
  std::vector<PhoneRecord> phone;
  std::vector<PcRecord> pc;
  // A pair holds the phone's id, the PC's id, and then what each side held after the last run.
  // Each side is compared with its own remembered fields, not with the other's.
  std::vector<HistoryPair> history;
  // Must be written in sorted order, as lines returns it; "pc+" therefore stands before "phone+".
  std::vector<std::string> plan;
};

TEST(Reconcile, BringsBothSidesIntoStep) {
  // Two rules settle the clashes. When both sides changed apart, neither wins: Anne is added to
  // the PC and Annie to the phone, so nothing typed is lost. When one side changed a record that
  // the other deleted, the change wins and the record is added again where it was missing.
  const Case cases[] = {
      {"new on the phone", {{"P1", ann}}, {}, {}, {"pc+ P1 Name=Ann"}},
      {"new on the PC", {}, {{"C1", bob}}, {}, {"phone+ C1 Name=Bob"}},
      {"unchanged since the last run",
       {{"P1", ann}},
       {{"C1", ann}},
       {{"P1", "C1", ann, ann}},
       {"kept P1=C1"}},
      {"changed on the PC", {{"P1", ann}}, {{"C1", anne}}, {{"P1", "C1", ann, ann}}, {"phone~ P1<-C1 Name"}},
      {"its repeat changed on the PC, not the engine's other fields",
       {{"P1", ann}},
       {{"C1", fortnightly}},
       {{"P1", "C1", ann, weekly}},
       {"phone~ P1<-C1 _repBasic"}},
      {"changed on the phone",
       {{"P1", anne}},
       {{"C1", ann}},
       {{"P1", "C1", ann, ann}},
       {"pc~ C1<-P1 Name=Anne"}},
      {"deleted on the PC", {{"P1", ann}}, {}, {{"P1", "C1", ann, ann}}, {"phone- P1"}},
      {"deleted on the phone", {}, {{"C1", ann}}, {{"P1", "C1", ann, ann}}, {"pc- C1"}},
      {"deleted on both", {}, {}, {{"P1", "C1", ann, ann}}, {}},
      {"equal without history", {{"P1", ann}}, {{"C1", ann}}, {}, {"kept P1=C1"}},
      {"equal, history of other records lost",
       {{"P1", ann}, {"P2", bob}},
       {{"C1", bob}, {"C2", ann}},
       {{"P9", "C9", ann, ann}},
       {"kept P1=C2", "kept P2=C1"}},
      {"changed on both sides alike",
       {{"P1", anne}},
       {{"C1", anne}},
       {{"P1", "C1", ann, ann}},
       {"kept P1=C1"}},
      {"changed on both sides apart",
       {{"P1", anne}},
       {{"C1", annie}},
       {{"P1", "C1", ann, ann}},
       {"pc+ P1 Name=Anne", "phone+ C1 Name=Annie"}},
      {"changed on the phone, deleted on the PC",
       {{"P1", anne}},
       {},
       {{"P1", "C1", ann, ann}},
       {"pc+ P1 Name=Anne"}},
      {"changed on the PC, deleted on the phone",
       {},
       {{"C1", anne}},
       {{"P1", "C1", ann, ann}},
       {"phone+ C1 Name=Anne"}},
  };
  for (const auto& c : cases) {
    // Both sides were read and listed in full, the run is no import, and no likeness of its own is
    // given.
    SectionInput in{c.phone, c.pc, c.history, {true, true}, {true, true}, false, nullptr};
    const auto plan = reconcile(in);
    ASSERT_TRUE(plan) << c.what;
    EXPECT_EQ(lines(*plan), c.plan) << c.what;
  }
}

// First is the only field where phoneNow differs from phoneBefore, so only First is laid over the
// PC's current fields. Writing the phone's whole record instead would cut the note to "a long
// note" and drop Spouse.
TEST(Reconcile, APhoneChangeKeepsWhatThePcHoldsBeyondThePhone) {
  // The PC holds a note longer than the phone's field and a field the phone lacks; the phone
  // holds the note cut short. Only the first name was changed on the phone.
  const Fields pcBefore{{"First", "Ann"}, {"Note", "a long note, longer than the phone"}, {"Spouse", "Ed"}};
  const Fields phoneBefore{{"First", "Ann"}, {"Note", "a long note"}};
  Fields phoneNow = phoneBefore;
  phoneNow["First"] = "Anne";
  SectionInput in{{{"P1", phoneNow}},
                  {{"C1", pcBefore}},
                  {{"P1", "C1", phoneBefore, pcBefore}},
                  {true, true},
                  {true, true},
                  false,
                  nullptr};
  const auto plan = reconcile(in);
  ASSERT_TRUE(plan);
  EXPECT_EQ(lines(*plan), std::vector<std::string>{
                              "pc~ C1<-P1 First=Anne Note=a long note, longer than the phone Spouse=Ed"});
}

TEST(Reconcile, NothingIsDeletedForASideThatDidNotListEverything) {
  const struct {
    const char* what;
    SideListing phone, pc;
    // nullopt means that reconcile gives no plan at all, which is the answer when either side
    // could not be read.
    std::optional<std::vector<std::string>> plan;
  } cases[] = {
      {"the PC failed to read", {true, true}, {false, true}, std::nullopt},
      {"the phone failed to read", {false, true}, {true, true}, std::nullopt},
      {"the PC listed its changes only", {true, true}, {true, false}, std::vector<std::string>{"kept P1=C1"}},
      {"the phone listed its changes only",
       {true, false},
       {true, true},
       std::vector<std::string>{"kept P1=C1"}},
  };
  for (const auto& c : cases) {
    // Both records are missing from their listings.
    SectionInput in{{}, {}, {{"P1", "C1", ann, ann}}, c.phone, c.pc, false, nullptr};
    // The side that listed everything gets its record, so only the side with the partial listing
    // lacks one. When the PC listed just its changes, P1 is present and C1 is absent; a full
    // listing would make that "phone- P1", but here the pair is kept.
    if (c.phone.read && c.pc.read && c.phone.fullListing) in.phone.push_back({"P1", ann});
    if (c.phone.read && c.pc.read && c.pc.fullListing) in.pc.push_back({"C1", ann});
    const auto plan = reconcile(in);
    // Checked before the lines are compared, so that c.plan surely holds a value where it is read
    // below.
    ASSERT_EQ(plan.has_value(), c.plan.has_value()) << c.what;
    if (plan) {
      EXPECT_EQ(lines(*plan), *c.plan) << c.what;
    }
  }
}

TEST(Reconcile, ARecordDeliveredByIdOnlyCountsAsUnchanged) {
  // The third member marks a record delivered by its id alone. Its empty fields must not be read
  // as a PC record whose name was erased, which would clash with the phone's change; the plan is
  // simply to carry Anne over to C1.
  PcRecord unchanged{"C1", {}, true};
  SectionInput in{{{"P1", anne}}, {unchanged}, {{"P1", "C1", ann, ann}}, {true, true}, {true, true},
                  false,          nullptr};
  const auto plan = reconcile(in);
  ASSERT_TRUE(plan);
  EXPECT_EQ(lines(*plan), std::vector<std::string>{"pc~ C1<-P1 Name=Anne"});
}

// The phone erases its own section for an import; the engine only adds, and deletes nothing.
TEST(Reconcile, ImportAddsThePcsRecordsAndDeletesNothing) {
  // In a normal run this input would give "phone~ P1<-C1 Name" and "pc+ P2 Name=Bob". With the
  // import flag set, neither the history nor the phone's records count, and C1 is added as if it
  // were new.
  SectionInput in{{{"P1", ann}, {"P2", bob}},
                  {{"C1", anne}},
                  {{"P1", "C1", ann, ann}},
                  {true, true},
                  {true, true},
                  true,
                  nullptr};
  const auto plan = reconcile(in);
  ASSERT_TRUE(plan);
  EXPECT_EQ(lines(*plan), std::vector<std::string>{"phone+ C1 Name=Anne"});
  EXPECT_TRUE(plan->pc.empty());
}

TEST(Reconcile, MatchesWithTheGivenLikeness) {
  // The phone holds the PC's name cut to three characters.
  const auto cut = [](const Fields& phone, const Fields& pc) {
    return phone.at("Name") == pc.at("Name").substr(0, 3);
  };
  SectionInput in{{{"P1", {{"Name", "Ann"}}}},
                  {{"C1", {{"Name", "Annabel"}}}},
                  {},
                  {true, true},
                  {true, true},
                  false,
                  cut};
  const auto plan = reconcile(in);
  ASSERT_TRUE(plan);
  EXPECT_EQ(lines(*plan), std::vector<std::string>{"kept P1=C1"});
}

TEST(ChangedFields, IgnoresTheEnginesOwnFieldsAndReadsMissingAsEmpty) {
  // B is empty on one side and missing on the other, which counts as equal, and _UniqueID differs
  // but belongs to the engine, so only A is left.
  EXPECT_EQ(changedFields({{"A", "1"}, {"B", ""}, {"_UniqueID", "x"}}, {{"A", "2"}, {"_UniqueID", "y"}}),
            std::vector<std::string>{"A"});
}

}  // namespace
}  // namespace tess::jxsync

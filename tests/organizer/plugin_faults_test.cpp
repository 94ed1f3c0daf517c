// The built jxxorg32.dll with the Organizer library failing one call, at every point of an
// import and of an export, for every section kind. A write either happens whole and is
// accepted, or leaves the file as it was, is not accepted and fails the translation; an export
// either fails or hands the engine every record with every value.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "plugin_harness.h"
#include "plugin_kinds.h"
#include "standins/organizer/orgapi_standin.h"
#include "support/test_env.h"

namespace tess::organizer::test {
namespace {

using namespace harness;

constexpr std::int32_t kLibraryError = 90;  // any error number of the library

// A record's mapped values, as the engine would compare them.
std::string valuesOf(const Values& record, const std::vector<Field>& fields) {
  std::string line;
  for (const auto& f : fields) {
    const auto found = record.find(f.name);
    line += f.name + "=" + (found == record.end() ? "" : found->second) + ";";
  }
  return line;
}

// The same record with its first field marked, so that it can be told apart.
Values marked(const KindRun& k, const Values& record, const char* mark) {
  Values out = record;
  out[k.fields.front().name] += mark;
  return out;
}

class PluginFaults : public ::testing::Test {
 public:
  void SetUp() override {
    run_ =
        std::make_unique<PluginRun>(tess::test::binDir(), (tess::test::testDir() / "organizer.or3").string());
    ASSERT_TRUE(run_->loaded());
    // The library the plug-in loads from its own folder: the same module, and its switches.
    library_ = LoadLibraryA((tess::test::binDir() / "orgapi32.dll").string().c_str());
    ASSERT_NE(library_, nullptr);
    failCall_ = control<orgstandin::FailCallFn>(orgstandin::kFailCall);
    callCount_ = control<orgstandin::CallCountFn>(orgstandin::kCallCount);
    reset_ = control<orgstandin::ResetFn>(orgstandin::kReset);
    ASSERT_TRUE(failCall_ && callCount_ && reset_);
  }
  void TearDown() override {
    run_.reset();
    if (library_) FreeLibrary(library_);
  }

  // Runs `translation` from the file as it is now: once to count its library calls, then once
  // for each of them failing, from the same file each time. `check` judges every disturbed run.
  void failEachCall(const std::function<JXStatus()>& translation,
                    const std::function<void(int call, JXStatus status)>& check) {
    const std::string start = tess::test::readFile(run_->path());
    reset_();
    ASSERT_EQ(translation(), kJxOk);
    const int calls = callCount_(0);
    ASSERT_GT(calls, 0);
    for (int n = 1; n <= calls && !HasFatalFailure(); ++n) {
      tess::test::writeFile(run_->path(), start);
      reset_();
      failCall_(0, n, kLibraryError);
      const JXStatus status = translation();
      failCall_(0, 0, 0);
      check(n, status);
    }
    tess::test::writeFile(run_->path(), start);
  }

  // What the file holds now, read undisturbed.
  std::multiset<std::string> contents(const KindRun& k) {
    std::vector<Values> records;
    const JXStatus status = run_->exportRecords(k.category, k.subtype, k.fields, records);
    EXPECT_TRUE(status == kJxOk || status == kJxNoSourceRecords) << status;
    std::multiset<std::string> out;
    for (const auto& r : records) out.insert(valuesOf(r, k.fields));
    return out;
  }

  std::unique_ptr<PluginRun> run_;

 private:
  template <typename Fn>
  Fn control(int ordinal) {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(
        GetProcAddress(library_, reinterpret_cast<const char*>(static_cast<std::uintptr_t>(ordinal)))));
  }

  HMODULE library_ = nullptr;
  orgstandin::FailCallFn failCall_ = nullptr;
  orgstandin::CallCountFn callCount_ = nullptr;
  orgstandin::ResetFn reset_ = nullptr;
};

TEST_F(PluginFaults, AWriteIsMadeWholeOrNotAtAllAndOnlyAWholeOneIsAccepted) {
  for (const auto& k : kindRuns()) {
    SCOPED_TRACE(k.section);
    const Values changed = k.changed();
    const Values added = marked(k, k.record, " (new)");
    const Values doomed = marked(k, k.record, " (old)");
    std::vector<std::string> ids;
    ASSERT_EQ(
        run_->importRecords(k.category, k.subtype, k.fields, {{kAdd, k.record}, {kAdd, doomed}}, ids, k.days),
        kJxOk);
    ASSERT_EQ(ids.size(), 2u);
    Values change = changed;
    change["_UniqueID"] = ids[0];
    const std::vector<std::pair<std::uint32_t, Values>> writes = {
        {kChange, change}, {kAdd, added}, {kDelete, {{"_UniqueID", ids[1]}}}};

    const std::string before = valuesOf(k.record, k.fields), after = valuesOf(changed, k.fields);
    const std::string newOne = valuesOf(added, k.fields), oldOne = valuesOf(doomed, k.fields);
    std::vector<std::string> accepted;
    failEachCall(
        [&] { return run_->importRecords(k.category, k.subtype, k.fields, writes, accepted, k.days); },
        [&](int n, JXStatus status) {
          const std::size_t acceptedHere = accepted.size();
          std::multiset<std::string> rest = contents(k);
          const auto take = [&](const std::string& values) {
            const auto found = rest.find(values);
            if (found == rest.end()) return false;
            rest.erase(found);
            return true;
          };
          const bool isChanged = take(after);
          const bool isAsBefore = !isChanged && take(before);
          const bool isAdded = take(newOne);
          const bool isKept = take(oldOne);
          EXPECT_TRUE((isChanged || isAsBefore) && rest.empty())
              << "call " << n << ": a write left a part of it";
          const int made = (isChanged ? 1 : 0) + (isAdded ? 1 : 0) + (isKept ? 0 : 1);
          EXPECT_EQ(acceptedHere, static_cast<std::size_t>(made))
              << "call " << n << ": accepted, yet not made";
          if (status == kJxOk) {
            EXPECT_EQ(made, 3) << "call " << n << ": success, yet a write is missing";
          }
        });
  }
}

TEST_F(PluginFaults, AnExportFailsOrHandsOverEveryRecordWhole) {
  for (const auto& k : kindRuns()) {
    SCOPED_TRACE(k.section);
    const Values changed = k.changed();
    std::vector<std::string> ids;
    ASSERT_EQ(run_->importRecords(k.category, k.subtype, k.fields, {{kAdd, k.record}, {kAdd, changed}}, ids,
                                  k.days),
              kJxOk);
    const auto expected = contents(k);
    ASSERT_EQ(expected.size(), 2u);
    std::vector<Values> records;
    failEachCall([&] { return run_->exportRecords(k.category, k.subtype, k.fields, records); },
                 [&](int n, JXStatus status) {
                   if (status != kJxOk && status != kJxNoSourceRecords) return;
                   std::multiset<std::string> got;
                   for (const auto& r : records) got.insert(valuesOf(r, k.fields));
                   EXPECT_EQ(got, expected) << "call " << n << ": success, yet the records differ";
                 });
  }
}

}  // namespace
}  // namespace tess::organizer::test

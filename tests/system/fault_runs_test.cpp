// Nothing is lost under faults. A small synchronisation with changes on both sides is disturbed
// at point N, for every N a fault has: the phone's Nth data frame is corrupted, dropped or
// repeated; the cable is pulled, or the phone aborts or is full, at its Nth request; the Nth call
// into the PC application fails; the user cancels at the Nth progress call. The disturbed run
// either succeeds with the right data or reports its failure, and one clean run after it leaves
// both sides as an undisturbed run does.
//
// The points of each fault are counted from an undisturbed run. By default a fixed sample of them
// is taken; with TESS_ALL_FAULT_POINTS=1 every one. Each case takes the points of its share, so
// that the cases of one fault run side by side. TESS_FAULT_POINT=FAULT:N (e.g. PcCallFails:351)
// takes that one point alone, in the first share of each application, known fault or not:
//   TESS_FAULT_POINT=PcCallFails:351 ./dev test -R Organizer_PcCallFails_0
// The list of cases follows TESS_ALL_FAULT_POINTS: ./dev test has it taken again on every run.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>

#include "../engine/run_fixture.h"
#include "base/handles.h"
#include "contracts/jxsync.h"
#include "contracts/kx9utils.h"
#include "contracts/phone_connector.h"
#include "link_settings.h"
#include "ln_call_gate.h"
#include "lncpp.h"
#include "orgapi_standin.h"
#include "phone/phone_seed.h"
#include "phone_model.h"
#include "support/test_env.h"

namespace tess::test {
namespace {

namespace fs = std::filesystem;

// What a fault point counts, as an undisturbed run shows it.
enum class Points { kPhoneFrames, kRequests, kPcCalls, kProgressCalls };

struct Fault {
  const char* name;
  Points points;
  const char* linkSwitch;  // the phone link's fault switch, or null when the fault lies elsewhere
};

constexpr Fault kFaults[] = {
    {"FrameCorrupted", Points::kPhoneFrames, "corruptFrame"},
    {"FrameDropped", Points::kPhoneFrames, "dropFrame"},
    {"FrameRepeated", Points::kPhoneFrames, "repeatFrame"},
    {"CablePulled", Points::kRequests, "disconnectAt"},
    {"PhoneAborts", Points::kRequests, "abortAt"},
    {"PhoneFull", Points::kRequests, "fullAt"},
    {"PcCallFails", Points::kPcCalls, nullptr},
    {"UserCancels", Points::kProgressCalls, nullptr},
};

// The PC applications the runs are made against; the Nth call into the application is the
// Nth call into its library's stand-in.
enum class PcKind { kOrganizer, kNotes };

struct Application {
  const char* name;
  PcKind kind;
  int sampleShares;  // the cases of each fault in the sample (see pointsOfShare)
};

// Notes, the second application, takes a smaller sample, so that the whole label stays quick.
constexpr Application kApplications[] = {{"Organizer", PcKind::kOrganizer, 4}, {"Notes", PcKind::kNotes, 2}};

// Points at which a run is known to go wrong, kept out of the sample until they are mended; with
// every point taken they run too, and fail.
struct KnownFault {
  const char* application;
  const char* fault;
  int point;
  const char* finding;
};

// None at present; a row names an application, a fault, a point and what goes wrong there.
constexpr std::array<KnownFault, 0> kKnownFaults{};

const KnownFault* knownFault(const char* application, const char* fault, int point) {
  for (const auto& known : kKnownFaults)
    if (std::string_view(known.application) == application && std::string_view(known.fault) == fault &&
        known.point == point)
      return &known;
  return nullptr;
}

void PrintTo(const Fault& fault, std::ostream* out) { *out << fault.name; }
void PrintTo(const Application& application, std::ostream* out) { *out << application.name; }

// Each fault's points are shared out over the application's sample shares, or over this many
// cases when every point is taken, so that each case stays within its time; in the sample each
// case takes this many of its share, spread evenly from the first to the last.
constexpr int kAllPointsShares = 64;
constexpr int kSampleEachShare = 3;

// The phone resends an unacknowledged frame this soon, so that a dropped frame costs little.
constexpr int kPhoneResendMs = 200;
constexpr std::int32_t kOrganizerCallError = ERROR_ACCESS_DENIED;
constexpr LNSTATUS kNotesCallError = LNERR_ACCESS_DENIED;

constexpr std::uint8_t kLast = 0, kFirst = 1, kNote = 4, kMobile = 12;

bool overLink(const Fault& fault) { return fault.linkSwitch != nullptr; }

bool allPoints() {
  const char* all = std::getenv("TESS_ALL_FAULT_POINTS");
  return all && std::string(all) == "1";
}

int shares(const Application& application) {
  return allPoints() ? kAllPointsShares : application.sampleShares;
}

// The one point asked for, as fault name and point, when there is one.
struct ChosenPoint {
  std::string fault;
  int point = 0;
};

std::optional<ChosenPoint> chosenPoint() {
  const char* chosen = std::getenv("TESS_FAULT_POINT");
  if (!chosen) return std::nullopt;
  const std::string text = chosen;
  const auto colon = text.find(':');
  if (colon == std::string::npos) return std::nullopt;
  const long point = std::strtol(text.c_str() + colon + 1, nullptr, 10);
  if (point <= 0 || point > std::numeric_limits<int>::max()) return std::nullopt;
  return ChosenPoint{text.substr(0, colon), static_cast<int>(point)};
}

// The points of one share: every one, or an even sample.
std::vector<int> pointsOfShare(int count, int share, int shares) {
  std::vector<int> mine;
  for (int n = 1 + share; n <= count; n += shares) mine.push_back(n);
  if (allPoints() || static_cast<int>(mine.size()) <= kSampleEachShare) return mine;
  std::vector<int> sample;
  sample.reserve(kSampleEachShare);
  for (int i = 0; i < kSampleEachShare; ++i)
    sample.push_back(mine[static_cast<std::size_t>(i) * (mine.size() - 1) / (kSampleEachShare - 1)]);
  return sample;
}

// Both sides as plain values, without the ids and marks that a run may change.
struct Sides {
  std::multiset<std::string> phone, pc;
  bool operator==(const Sides&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Sides& sides) {
  out << "phone:";
  for (const auto& r : sides.phone) out << " [" << r << "]";
  out << " pc:";
  for (const auto& r : sides.pc) out << " [" << r << "]";
  return out;
}

// The fault switch of the PC application's library stand-in, and its count of calls.
class PcCalls {
 public:
  virtual ~PcCalls() = default;
  virtual bool ready() const = 0;
  // From now on the `nth` call fails (0: none), and the count begins again.
  virtual void failAt(int nth) = 0;
  virtual int count() = 0;
};

// Organizer's library is a DLL of its own with its switches at ordinals of their own. It is held
// for the whole test, so that the plug-in's calls go to this copy and its switches outlive each
// run.
class OrganizerCalls final : public PcCalls {
 public:
  explicit OrganizerCalls(const fs::path& library) : module_(LoadLibraryA(library.string().c_str())) {
    failCall_ = control<orgstandin::FailCallFn>(orgstandin::kFailCall);
    callCount_ = control<orgstandin::CallCountFn>(orgstandin::kCallCount);
    reset_ = control<orgstandin::ResetFn>(orgstandin::kReset);
  }
  bool ready() const override { return failCall_ && callCount_ && reset_; }
  void failAt(int nth) override {
    reset_();
    failCall_(0, nth, nth ? kOrganizerCallError : 0);
  }
  int count() override { return callCount_(0); }

 private:
  template <typename Fn>
  Fn control(int ordinal) const {
    if (!module_) return nullptr;
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(
        GetProcAddress(module_.get(), reinterpret_cast<const char*>(static_cast<std::uintptr_t>(ordinal)))));
  }

  UniqueModule module_;
  orgstandin::FailCallFn failCall_ = nullptr;
  orgstandin::CallCountFn callCount_ = nullptr;
  orgstandin::ResetFn reset_ = nullptr;
};

// The Notes library is linked into the plug-in; each copy of it that the plug-in loads finds its
// gate's switches in the block named for this process, made here before the first run.
class NotesCalls final : public PcCalls {
 public:
  NotesCalls()
      : mapping_(CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                    sizeof(lnstandin::CallGate),
                                    lnstandin::callGateName(GetCurrentProcessId()).c_str())) {
    if (mapping_)
      gate_ = static_cast<lnstandin::CallGate*>(
          MapViewOfFile(mapping_.get(), FILE_MAP_ALL_ACCESS, 0, 0, sizeof(lnstandin::CallGate)));
  }
  ~NotesCalls() override {
    if (gate_) UnmapViewOfFile(gate_);
  }
  NotesCalls(const NotesCalls&) = delete;
  NotesCalls& operator=(const NotesCalls&) = delete;

  bool ready() const override { return gate_ != nullptr; }
  void failAt(int nth) override {
    gate_->failAt = nth;
    gate_->status = kNotesCallError;
    gate_->calls = 0;
  }
  int count() override { return gate_->calls; }

 private:
  UniqueKernelHandle mapping_;
  lnstandin::CallGate* gate_ = nullptr;
};

using FaultCase = std::tuple<Application, Fault, int>;

class FaultRuns : public EngineRun, public ::testing::WithParamInterface<FaultCase> {
 public:
  FaultRuns() {
    organizer = std::get<0>(GetParam()).kind == PcKind::kOrganizer;
    notes = std::get<0>(GetParam()).kind == PcKind::kNotes;
  }

  void SetUp() override {
    EngineRun::SetUp();
    if (HasFatalFailure()) return;
    // The faults of the link need the phone behind PLP; the others take the direct emulator.
    if (overLink(std::get<1>(GetParam()))) RegHKCU_SetStringValue(kConnectionKey, "Port", "Emulator - PLP");
    settingsFile_ = testDir() / "phone_settings.json";
    countersFile_ = testDir() / "phone_counters.txt";
    SetEnvironmentVariableA(phone::kPhoneSettingsVariable, settingsFile_.string().c_str());
    SetEnvironmentVariableA(phone::kPhoneCountersVariable, countersFile_.string().c_str());
    armPhone(nullptr, 0);
    if (organizer)
      pcCalls_ = std::make_unique<OrganizerCalls>(fs::path(engineDir_) / "orgapi32.dll");
    else
      pcCalls_ = std::make_unique<NotesCalls>();
    ASSERT_TRUE(pcCalls_->ready());
    beforeTranslate = [this](HMODULE engine) { hookProgress(engine); };
  }

  void TearDown() override {
    SetEnvironmentVariableA(phone::kPhoneSettingsVariable, nullptr);
    SetEnvironmentVariableA(phone::kPhoneCountersVariable, nullptr);
    EngineRun::TearDown();
    pcCalls_.reset();
  }

  // Three contacts on both sides from a first run; then each side adds one, changes one and
  // deletes one. The stores and the engine's data are kept to start every disturbed run from.
  void prepare() {
    phoneAdd({{kLast, "Smith"}, {kFirst, "Ann"}, {kMobile, "0170 111"}});
    phoneAdd({{kLast, "Brown"}, {kFirst, "Carl"}, {kNote, "met in Leeds"}});
    const auto green = phoneAdd({{kLast, "Green"}, {kFirst, "Dora"}});
    pc_->add({{"Name", "Jones"}, {"First", "Bob"}, {"Spouse", "Eve"}});
    pc_->add({{"Name", "White"}, {"First", "Eve"}});
    pc_->add({{"Name", "Black"}, {"First", "Fay"}, {"Notes", "line one\r\nline two"}});
    ASSERT_EQ(synchronise(), 0);
    ASSERT_EQ(sides().phone.size(), 6u);
    ASSERT_EQ(sides().pc.size(), 6u);

    phoneAdd({{kLast, "Gray"}, {kFirst, "Hal"}});
    phoneChange(phoneIdOf("Brown"), kFirst, "Carlos");
    phoneRemove(green);
    for (const auto& [id, f] : pc_->records()) {
      if (f.at("Name") == "White") pc_->change(id, {{"First", "Evelyn"}});
      if (f.at("Name") == "Black") pc_->remove(id);
    }
    pc_->add({{"Name", "Stone"}, {"First", "Ivy"}});
    save(startFolder());
  }

  // Runs the prepared synchronisation undisturbed: what both sides then hold, and how many
  // points each fault has in it.
  void measure() {
    restore(startFolder());
    fs::remove(countersFile_);
    pcCalls_->failAt(0);
    progressCalls_ = 0;
    ASSERT_EQ(synchronise(), 0);
    expected_ = sides();
    pcCallCount_ = pcCalls_->count();
    readCounters();
  }

  int pointCount(Points points) const {
    switch (points) {
      case Points::kPhoneFrames:
        return phoneFrames_;
      case Points::kRequests:
        return requests_;
      case Points::kPcCalls:
        return pcCallCount_;
      case Points::kProgressCalls:
        return progressCalls_;
    }
    return 0;
  }

  // The prepared synchronisation, disturbed at point `n`, then one clean run: what went wrong,
  // or nothing.
  std::string disturbedRun(const Fault& fault, int n) {
    restore(startFolder());
    arm(fault, n);
    const int result = synchronise();
    disarm();
    std::ostringstream wrong;
    if (result == 0 && sides() != expected_) wrong << "success reported, yet " << sides() << "\n";

    const auto log = fs::path(engineDir_) / "JXDATA" / "Korvane.log";
    const auto logged = fs::exists(log) ? fs::file_size(log) : 0;
    const int clean = synchronise();
    if (clean != 0)
      wrong << "the clean run after it failed (" << clean << "); the disturbed run gave " << result
            << "; the clean run's session log:\n"
            << readFile(log).substr(logged);
    if (sides() != expected_) wrong << "after the clean run: " << sides() << "\n";
    return wrong.str();
  }

  Sides sides() {
    Sides out;
    phone::PhoneModel model(phoneStore_);
    for (const auto& [id, record] : liveRecords(model.section(phone::kContacts))) {
      std::string line;
      for (const auto& [field, value] : record.fields)
        line.append(std::to_string(field)).append("=").append(value.data).append(";");
      out.phone.insert(line);
    }
    for (const auto& [id, fields] : pc_->records()) {
      std::string line;
      for (const auto& [name, value] : fields) line.append(name).append("=").append(value).append(";");
      out.pc.insert(line);
    }
    return out;
  }

  Sides expected_;

 private:
  fs::path startFolder() const { return testDir() / "start"; }
  fs::path pcFile() const { return notes ? testDir() / "notes" / "names.nsf" : testDir() / "pc.json"; }

  // The phone's store, the PC's file and the engine's data.
  void save(const fs::path& folder) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy_file(phoneStore_, folder / "phone.json");
    fs::copy_file(pcFile(), folder / "pc");
    fs::copy(fs::path(engineDir_) / "JXDATA", folder / "JXDATA", fs::copy_options::recursive);
  }
  void restore(const fs::path& folder) {
    // CopyFile, as the library's overwriting copy fails when the target exists.
    ASSERT_TRUE(CopyFileA((folder / "phone.json").string().c_str(), phoneStore_.c_str(), FALSE));
    ASSERT_TRUE(CopyFileA((folder / "pc").string().c_str(), pcFile().string().c_str(), FALSE));
    const auto data = fs::path(engineDir_) / "JXDATA";
    fs::remove_all(data);
    fs::copy(folder / "JXDATA", data, fs::copy_options::recursive);
  }

  std::uint32_t phoneIdOf(const std::string& last) {
    phone::PhoneModel model(phoneStore_);
    for (const auto& [id, record] : liveRecords(model.section(phone::kContacts)))
      if (record.fields.count(kLast) && record.fields.at(kLast).data == last) return id;
    ADD_FAILURE() << "no " << last << " on the phone";
    return 0;
  }

  void armPhone(const char* linkSwitch, int n) {
    nlohmann::json faults = nlohmann::json::object();
    if (linkSwitch) faults[linkSwitch] = n;
    const nlohmann::json settings = {{"store", phoneStore_},
                                     {"link", {{"resendMs", kPhoneResendMs}, {"faults", faults}}}};
    writeFile(settingsFile_, settings.dump());
  }

  void arm(const Fault& fault, int n) {
    pcCalls_->failAt(0);
    progressCalls_ = 0;
    cancelAt_ = 0;
    switch (fault.points) {
      case Points::kPhoneFrames:
      case Points::kRequests:
        armPhone(fault.linkSwitch, n);
        break;
      case Points::kPcCalls:
        pcCalls_->failAt(n);
        break;
      case Points::kProgressCalls:
        cancelAt_ = n;
        break;
    }
  }
  void disarm() {
    armPhone(nullptr, 0);
    pcCalls_->failAt(0);
    cancelAt_ = 0;
  }

  // Connections of one run each count from 1; a point exists where the longest one reaches.
  void readCounters() {
    std::ifstream in(countersFile_);
    phoneFrames_ = requests_ = 0;
    int frames = 0, requests = 0;
    std::uint64_t bytesIn = 0, bytesOut = 0;
    while (in >> frames >> requests >> bytesIn >> bytesOut) {
      phoneFrames_ = std::max(phoneFrames_, frames);
      requests_ = std::max(requests_, requests);
    }
  }

  // The user's Cancel goes to the engine's window, as the progress dialog's button sends it.
  void hookProgress(HMODULE engine) {
    engineWindow_ = nullptr;
    for (HWND w = nullptr; (w = FindWindowExA(HWND_MESSAGE, w, "JxSyncEngineWindow", nullptr));) {
      DWORD process = 0;
      GetWindowThreadProcessId(w, &process);
      if (process == GetCurrentProcessId()) engineWindow_ = w;
    }
    ASSERT_NE(engineWindow_, nullptr);
    const auto setCallback = reinterpret_cast<::jxsync::SetProgressCallbackFn>(reinterpret_cast<void*>(
        GetProcAddress(engine, reinterpret_cast<const char*>(
                                   static_cast<std::uintptr_t>(::jxsync::kSetProgressCallback)))));
    ASSERT_NE(setCallback, nullptr);
    current_ = this;
    setCallback(&FaultRuns::progress);
  }

  static int WINAPI progress(int, int, int) {
    FaultRuns* self = current_;
    if (++self->progressCalls_ == self->cancelAt_) SendMessageA(self->engineWindow_, WM_COMMAND, IDCANCEL, 0);
    return 0;
  }

  static inline FaultRuns* current_ = nullptr;

  fs::path settingsFile_, countersFile_;
  std::unique_ptr<PcCalls> pcCalls_;
  HWND engineWindow_ = nullptr;
  int progressCalls_ = 0, cancelAt_ = 0;
  int phoneFrames_ = 0, requests_ = 0, pcCallCount_ = 0;
};

TEST_P(FaultRuns, NothingLostNoneDoubled) {
  const auto& [application, fault, share] = GetParam();
  const auto chosen = chosenPoint();
  if (chosen && (chosen->fault != fault.name || share != 0)) GTEST_SKIP() << "another point was chosen";
  prepare();
  if (HasFatalFailure()) return;
  measure();
  if (HasFatalFailure()) return;
  const int count = pointCount(fault.points);
  ASSERT_GT(count, 0) << "an undisturbed run has no point for " << fault.name;
  const auto points =
      chosen ? std::vector<int>{chosen->point} : pointsOfShare(count, share, shares(application));
  std::ostringstream taken;
  for (const int n : points) {
    if (const auto* known = knownFault(application.name, fault.name, n); known && !allPoints() && !chosen) {
      std::cout << "known fault, not run: " << fault.name << " at " << n << ": " << known->finding << "\n";
      continue;
    }
    const auto wrong = disturbedRun(fault, n);
    taken << " " << n;
    if (wrong.empty()) continue;
    ADD_FAILURE() << fault.name << " at " << n << ": " << wrong;
  }
  RecordProperty("points", count);
  std::cout << application.name << " " << fault.name << ": " << count << " points, share " << share << " took"
            << taken.str() << "\n";
}

std::string caseName(const ::testing::TestParamInfo<FaultCase>& info) {
  const auto& [application, fault, share] = info.param;
  return std::string(application.name) + "_" + fault.name + "_" + std::to_string(share);
}

std::vector<FaultCase> faultCases() {
  std::vector<FaultCase> cases;
  for (const auto& application : kApplications)
    for (const auto& fault : kFaults)
      for (int share = 0; share < shares(application); ++share) cases.emplace_back(application, fault, share);
  return cases;
}

INSTANTIATE_TEST_SUITE_P(System, FaultRuns, ::testing::ValuesIn(faultCases()), caseName);

}  // namespace
}  // namespace tess::test

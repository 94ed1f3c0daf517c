/*
 * Loads the translator DLL and the engine double into the test process, builds the context they
 * share and calls one step function until it has finished. The constructor clears the world, binds
 * the exports and prepares an export. A test then fills the world, calls prepare() for another
 * kind of run, adjusts the context and calls run(). The context points into the PluginRun object,
 * so it is valid only while that object lives. A password prompt would block the stepping thread,
 * so PasswordAnswerer answers it from a thread of its own.
 */
#include "plugin_run.h"

#include <cstring>

#include "base/bounded_text.h"

// The static is made on the first call and lasts until the process ends, so what one test puts in
// it stays until it is assigned over.
extern "C" __declspec(dllexport) tess::test::World* TessTestWorld() {
  static tess::test::World world;
  return &world;
}

namespace tess::test {
namespace {

constexpr std::uint32_t kInternal = kJxFieldInternal;

struct EntrySpec {
  const char* name;
  char type;
  std::uint32_t flags;
};

// In name order: the entries form their chain in this order.
constexpr EntrySpec kEntries[kMapEntries] = {
    {"Note", kJxTypeText, kJxFieldJoinWithLineBreak},
    {"Start", kJxTypeDate, kJxFieldDateRange | kJxFieldStart},
    {"Subject", kJxTypeText, kJxFieldKey},
    {"_Delta", kJxTypeText, kInternal},
    {"_UniqueID", kJxTypeText, kInternal},
    {"_repBasic", kJxTypeBinary, kInternal},
    {"_repExcl", kJxTypeBinary, kInternal},
};

void fillEntries(JXFieldMapEntry* entries) {
  for (int i = 0; i < kMapEntries; ++i) {
    JXFieldMapEntry& e = entries[i];
    std::memset(&e, 0, sizeof e);
    tess::copyText(e.name, kEntries[i].name);
    tess::copyText(e.label, std::string(kEntries[i].name) + " label");
    e.part = 1;
    e.type = kEntries[i].type;
    e.flags = kEntries[i].flags;
    e.unused = -1;
    // The internal fields follow the counted ones, outside the name chain.
    const bool counted = i < kCountedEntries;
    // With three counted entries, Note gets next 1 and previous -1, Start gets 2 and 0, Subject
    // gets -1 and 1. The entries from index 3 on get -1 for both.
    e.next = static_cast<std::int16_t>(counted && i + 1 < kCountedEntries ? i + 1 : -1);
    e.previous = static_cast<std::int16_t>(counted ? i - 1 : -1);
    e.mapped = static_cast<std::int16_t>(i);
  }
}

// A name the DLL does not export gives a null pointer and no error here; run() checks the step it
// needs before calling it.
template <typename Fn>
Fn bind(HMODULE module, const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

}  // namespace

EngineRecord engineRecord(Fields fields, std::uint32_t outcome, bool recurring) {
  return EngineRecord{std::move(fields), outcome, recurring};
}

// The length is passed explicitly, so zero bytes inside the rule do not cut the string short.
std::string ruleBytes(const RepeatRule& rule) {
  return std::string(reinterpret_cast<const char*>(&rule), sizeof rule);
}

PluginRun::PluginRun(std::filesystem::path bin, std::filesystem::path work)
    : bin_(std::move(bin)), work_(std::move(work)), context_(std::make_unique<JXEnvContext>()) {
  // Anything a test puts in the world before it constructs the run is lost here.
  world() = World{};
  plugin_ = ::LoadLibraryA((bin_ / "TestXlate.dll").string().c_str());
  engine_ = ::LoadLibraryA((bin_ / "TransEngine.dll").string().c_str());
  exports_.exportStep = bind<decltype(exports_.exportStep)>(plugin_, "JXExport");
  exports_.importStep = bind<decltype(exports_.importStep)>(plugin_, "JXImport");
  exports_.beginSession = bind<decltype(exports_.beginSession)>(plugin_, "JXBeginSession");
  exports_.endSession = bind<decltype(exports_.endSession)>(plugin_, "JXEndSession");
  exports_.updateFields = bind<decltype(exports_.updateFields)>(plugin_, "JXUpdateFields");
  exports_.whatFolders = bind<decltype(exports_.whatFolders)>(plugin_, "JXWhatFolders");
  exports_.getNews = bind<decltype(exports_.getNews)>(plugin_, "JXGetNews");
  prepare(kExport);
}

// The file must go before its folder, because RemoveDirectoryA removes only an empty one. Both
// results are ignored, since a run need not have written the file.
PluginRun::~PluginRun() {
  ::DeleteFileA(recordIdFile().c_str());
  ::RemoveDirectoryA(recordIdFile().substr(0, recordIdFile().find_last_of('\\')).c_str());
  if (plugin_) ::FreeLibrary(plugin_);
  if (engine_) ::FreeLibrary(engine_);
}

// Starts over from zeroed structures, so flags from addFlags() and changes made through ctx() must
// come after this call. The error text buffers are only pointed to and keep their contents.
void PluginRun::prepare(Kind kind) {
  kind_ = kind;
  JXEnvContext& c = *context_;
  std::memset(&c, 0, sizeof c);
  fillEntries(pc_);
  fillEntries(phone_);
  std::memset(&map_, 0, sizeof map_);
  map_.block.sourceCount = map_.block.targetCount = kCountedEntries;
  map_.extraCount = kMapEntries - kCountedEntries;
  map_.block.dateRangeField = map_.block.sourceKeyField = map_.block.targetKeyField = -1;
  map_.block.source = pc_;
  map_.block.target = phone_;
  c.version = 30;
  c.engineFieldMap = &map_;
  c.interfaceLibrary = engine_;
  c.category = 4;
  c.sessionMode = 2;
  c.userFilterId = -1;
  c.phase = kJxPhaseStart;
  c.existingFile = 1;
  c.engineInterfaceOpen = 1;
  // A file import gets 1 here at first; the branch for the file kinds below sets it to 0.
  c.callKind = kind == kImport ? 0 : 1;
  c.transferMode = kind == kExport ? kJxTransferExport20 : kind == kImport ? kJxTransferImport40 : 0;
  c.fieldListSide = kind == kImport || kind == kFileImport ? 0 : 1;
  if (kind == kFileExport || kind == kFileImport) {
    c.callKind = kind == kFileExport ? 1 : 0;
    c.sessionMode = 0;
    c.engineInterfaceOpen = 0;
    tess::copyText(c.intermediatePath, (work_ / "records.jxi").string());
  }
  c.errorText1 = errorText1;
  c.errorText2 = errorText2;
  c.optionDirOn = 1;
  tess::copyText(c.optionDir, work_.string() + "\\");
  tess::copyText(c.engineDir, (bin_ / "chooser").string() + "\\");
  tess::copyText(c.dataFile, (work_ / "app.dat").string());
  // The process id keeps test programs running side by side apart: process 1234 has its record ids
  // in the folder run1234 under bin_.
  tess::copyText(c.translatorName, "run" + std::to_string(::GetCurrentProcessId()));
  tess::copyText(c.exportingAppShortName, "MEMO");
  tess::copyText(c.importingAppShortName, "PHONE");
}

JXStatus PluginRun::run() {
  const bool exporting = kind_ == kExport || kind_ == kFileExport;
  auto step = exporting ? exports_.exportStep : exports_.importStep;
  if (!step) return -1;
  for (int calls = 0; calls < 1000000; ++calls) {
    // Read before the step, because the step itself moves the phase on. Only the call that starts
    // in the finish phase ends the run normally; a failure there is returned without a second
    // finish call.
    const bool finishing = context_->phase == kJxPhaseFinish;
    const JXStatus status = step(context_.get());
    if (finishing) return status;
    if (status != kJxOk) {
      context_->translatorResult = static_cast<std::int16_t>(status);
      context_->phase = kJxPhaseFinish;
      // The status of this closing call is dropped, so the caller sees the failure that ended the
      // run.
      step(context_.get());
      return status;
    }
  }
  // The limit on calls turns a translator that never reaches the finish phase into a failure
  // instead of a hang.
  return -1;
}

void PluginRun::addFlags(int index, std::uint32_t flags) {
  pc_[index].flags |= flags;
  phone_[index].flags |= flags;
}

std::string PluginRun::recordIdFile() const {
  return (bin_ / tess::fixedText(context_->translatorName) / "TestXlate4-0.jxs").string();
}

// The thread starts in the body, when all members are initialised, because watch() reads them at
// once.
PasswordAnswerer::PasswordAnswerer(std::string answer) : answer_(std::move(answer)) {
  thread_ = ::CreateThread(nullptr, 0, watch, this, 0, nullptr);
}

PasswordAnswerer::~PasswordAnswerer() {
  ::InterlockedExchange(&stop_, 1);
  ::WaitForSingleObject(thread_, 10000);
  ::CloseHandle(thread_);
}

// Walks the top-level dialogs by passing the last one found as the start of the next search. After
// an answer it pauses, so that the dialog can close before the next pass would find and count it
// again.
DWORD WINAPI PasswordAnswerer::watch(void* self) {
  auto* me = static_cast<PasswordAnswerer*>(self);
  while (!me->stop_) {
    HWND dialog = nullptr;
    // The prompt takes its caption from the engine's messages: it is known by its edit box.
    while ((dialog = ::FindWindowExA(nullptr, dialog, "#32770", nullptr))) {
      DWORD process = 0;
      ::GetWindowThreadProcessId(dialog, &process);
      // The search covers the whole desktop, so dialogs of other processes have to be left alone.
      if (process != ::GetCurrentProcessId() || !::IsWindowVisible(dialog) || !::GetDlgItem(dialog, 4101))
        continue;
      ::SetDlgItemTextA(dialog, 4101, me->answer_.c_str());
      ::InterlockedIncrement(&me->prompts_);
      ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
      ::Sleep(200);
    }
    ::Sleep(20);
  }
  return 0;
}

}  // namespace tess::test

/*
 * Loads the engine library, resolves its entries by ordinal, and wraps each one in a method. Every
 * wrapper tests loaded() before it uses a bound pointer, so without a complete engine it returns
 * -1, a count of 0 or an empty text. load() therefore has to succeed before any other method has
 * an effect. Callers keep ownership of the records they pass in; the engine works on them through
 * pointers.
 */
#include "frontend/engine.h"

#include "base/bounded_text.h"
#include "base/proc_address.h"
#include "contracts/kx9utils.h"

namespace tv4 {
namespace {

// What a call into an engine that did not load reports.
constexpr int kEngineMissing = -1;

// The texts that the engine fills are this long, their zero included.
constexpr int kErrorTextSize = 256;
// Holds for each of the two texts that entryApplication asks for.
constexpr int kEntryTextSize = 100;

// The name that the engine's supported-systems record is stored under.
constexpr char kSupportedSystemsName[] = "Supported Systems";

// The function type is deduced from the slot, so the declaration of the member decides how the
// entry is called. A missing entry leaves the slot null.
template <typename Fn>
bool bind(HMODULE module, jxsync::Ordinal ordinal, Fn& slot) {
  slot = tess::procAddress<Fn>(module, static_cast<std::uint16_t>(ordinal));
  if (!slot)
    FWNLog_Printf(kLogError, "TV4Korvane : the engine has no entry at ordinal %d", static_cast<int>(ordinal));
  return slot != nullptr;
}

}  // namespace

bool Engine::load(const std::string& library) {
  // The altered search path makes the engine's own dependencies load from its folder first.
  module_.reset(LoadLibraryExA(library.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
  if (!module_) {
    FWNLog_Printf(kLogError, "TV4Korvane : cannot load the engine \"%s\" (error %lu)", library.c_str(),
                  GetLastError());
    return false;
  }
  const HMODULE m = module_.get();
  // Every entry is bound, so that a damaged engine fails here and not half-way through a run.
  bool all = bind(m, jxsync::kInitializeEx, initializeEx_);
  // `&=` does not short-circuit as `&&` would: with two entries missing, both ordinals reach the
  // log in one start.
  all &= bind(m, jxsync::kPrepare, prepare_);
  all &= bind(m, jxsync::kMappingDialog, mappingDialog_);
  all &= bind(m, jxsync::kTranslate, translate_);
  all &= bind(m, jxsync::kShutDown, shutDown_);
  all &= bind(m, jxsync::kEntryCount, entryCount_);
  all &= bind(m, jxsync::kReadEntry, readEntry_);
  all &= bind(m, jxsync::kSetProgressCallback, setProgressCallback_);
  all &= bind(m, jxsync::kSetDialogOptions, setDialogOptions_);
  all &= bind(m, jxsync::kErrorText, errorText_);
  all &= bind(m, jxsync::kSetProductName, setProductName_);
  all &= bind(m, jxsync::kWriteEntry, writeEntry_);
  all &= bind(m, jxsync::kSetApplicationFiles, setApplicationFiles_);
  all &= bind(m, jxsync::kEntryApplication, entryApplication_);
  // Kept apart from module_, because a library can load and still lack an entry. loaded() is then
  // false although the module stays held.
  ready_ = all;
  return ready_;
}

int Engine::initializeEx(HWND window, HINSTANCE instance) {
  return loaded() ? initializeEx_(window, instance, "JXDATA", 0) : kEngineMissing;
}

int Engine::prepare() {
  constexpr int kBeforeRun = 3;
  return loaded() ? prepare_(kBeforeRun) : kEngineMissing;
}

int Engine::mappingDialog(const std::string& title) {
  return loaded() ? mappingDialog_(title.c_str(), 0, 0) : kEngineMissing;
}

int Engine::translate(const std::string& logName) {
  return loaded() ? translate_(logName.c_str()) : kEngineMissing;
}

int Engine::shutDown() { return loaded() ? shutDown_() : kEngineMissing; }

// A missing engine gives 0 and not -1, so loops over the entries simply do not run.
int Engine::entryCount() { return loaded() ? entryCount_() : 0; }

int Engine::readEntry(int index, jxsync::EntryRecord& entry, jxsync::DateRange* range) {
  // Cleared before the engine is tested, so a failed call never leaves the caller with the
  // previous entry's data.
  entry = {};
  return loaded() ? readEntry_(index, &entry, range) : kEngineMissing;
}

int Engine::setProgressCallback(jxsync::ProgressCallbackFn callback) {
  return loaded() ? setProgressCallback_(callback) : kEngineMissing;
}

int Engine::setDialogOptions() {
  constexpr int kDialogFlags = 0x508;
  return loaded() ? setDialogOptions_(0, 0, kDialogFlags, 0) : kEngineMissing;
}

std::string Engine::errorText(int code) {
  if (!loaded()) return {};
  // Zeroed beforehand, so a code for which the engine writes nothing yields an empty text.
  char text[kErrorTextSize] = {};
  errorText_(code, text, kErrorTextSize);
  return std::string(tess::fixedText(text));
}

int Engine::setProductName(const std::string& name) {
  return loaded() ? setProductName_(name.c_str()) : kEngineMissing;
}

// The engine receives the caller's own objects, so any change it makes in them is visible after
// the call.
int Engine::writeEntry(int index, jxsync::EntryRecord& entry, jxsync::DateRange& range) {
  return loaded() ? writeEntry_(index, &entry, &range) : kEngineMissing;
}

// `systems` goes in by address, not as a copy.
int Engine::setApplicationFiles(HINSTANCE instance, const std::string& tables, const std::string& counters,
                                const std::string& backup, jxsync::SupportedSystems& systems) {
  return loaded() ? setApplicationFiles_(instance, tables.c_str(), counters.c_str(), backup.c_str(),
                                         kSupportedSystemsName, &systems)
                  : kEngineMissing;
}

// The engine fills two texts and two numbers, of which only the second text is handed on. It is
// stored whatever the result is, so callers should look at the result before they use it.
int Engine::entryApplication(int index, std::string& application) {
  application.clear();
  if (!loaded()) return kEngineMissing;
  char text[kEntryTextSize] = {};
  char name[kEntryTextSize] = {};
  int textValue = 0;
  int nameValue = 0;
  const int result =
      entryApplication_(index, text, kEntryTextSize, &textValue, name, kEntryTextSize, &nameValue);
  application = std::string(tess::fixedText(name));
  return result;
}

}  // namespace tv4

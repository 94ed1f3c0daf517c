// Throw-all-errors, status texts and the injected failure of the Nth call.

#include <algorithm>
#include <cstring>
#include <string_view>

#include "base/bounded_text.h"
#include "base/handles.h"
#include "base/lazy.h"
#include "ln_call_gate.h"
#include "ln_internal.h"

namespace {

// Gives statuses their texts, decides whether a failure is returned or thrown, and counts calls so
// that a chosen one can be made to fail. Library methods start with enterCall and send their own
// errors through fail, so with throwAll set both kinds leave as a thrown LNSTATUS. The count and
// the planned failure live in one CallGate, either in memory shared with another process or in
// this one.
struct StatusText {
  LNSTATUS status;
  const char* text;
};

constexpr StatusText kStatusTexts[] = {
    {LNERR_INVALID_ARGUMENT, "Invalid argument"},
    {LNERR_DATABASE_MISSING, "File does not exist"},
    {LNERR_NO_SUCH_ITEM, "Note item not found"},
    {LNERR_ITEM_TYPE, "Item is of another type"},
    {LNERR_NOTE_DELETED, "Document has been deleted"},
    {LNERR_DATABASE_DAMAGED, "Database is damaged"},
    {LNERR_NO_UNREAD_LIST, "No unread list for this user"},
    {LNERR_ACCESS_DENIED, "You are not authorized to perform that operation"},
    {LNERR_NOTE_NOT_FOUND, "Entry not found in index"},
    {LNERR_FORMULA, "Formula error"},
    {LNERR_NOT_OPEN, "Object is not open"},
    {LNERR_NO_SESSION, "Notes session is not initialized"},
    {LNERR_NOTES_INI, "Cannot read the Notes.ini file"},
    {LNERR_CANNOT_WRITE, "Cannot write the database file"},
    {LNERR_FOLDER_MISSING, "Folder not found"},
    {2051, "Unable to find path to server"},
    {2055, "Server not responding"},
    {5928, "Operation canceled by the user"},
    {6007, "A password is required"},
    {6408, "Wrong password"},
};

bool throwAll = false;

// The gate's switches: the block a test shares with this process when there is one, else our own.
class Gate {
 public:
  // The block is opened, not created, and looked for only here, so one made later is not picked
  // up. If opening or mapping fails, shared_ stays null and own_ serves.
  Gate() {
    const std::string name = lnstandin::callGateName(GetCurrentProcessId());
    mapping_.reset(OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, name.c_str()));
    if (mapping_)
      shared_ = static_cast<lnstandin::CallGate*>(
          MapViewOfFile(mapping_.get(), FILE_MAP_ALL_ACCESS, 0, 0, sizeof(lnstandin::CallGate)));
  }
  ~Gate() {
    if (shared_) UnmapViewOfFile(shared_);
  }
  // A copy would unmap the same view a second time.
  Gate(const Gate&) = delete;
  Gate& operator=(const Gate&) = delete;

  lnstandin::CallGate& switches() { return shared_ ? *shared_ : own_; }

 private:
  tess::UniqueKernelHandle mapping_;
  lnstandin::CallGate* shared_ = nullptr;
  lnstandin::CallGate own_{};
};

tess::Lazy<Gate> g_gate;

lnstandin::CallGate& gate() { return g_gate.get().switches(); }

}  // namespace

void LNSetThrowAllErrors(LNBOOL on) { throwAll = on != 0; }
LNBOOL LNGetThrowAllErrors() { return throwAll; }

int LNGetErrorMessageText(LNSTATUS status, char* text, int size) {
  if (!text || size <= 0) return 0;
  const auto row = std::find_if(std::begin(kStatusTexts), std::end(kStatusTexts),
                                [&](const StatusText& s) { return s.status == status; });
  // A status outside the table still gets a text, for example "Notes error 9999".
  const std::string message =
      row != std::end(kStatusTexts) ? row->text : tess::formatString("Notes error %lu", status);
  tess::copyText(std::span<char>(text, static_cast<size_t>(size)), message);
  // Measured in the buffer after the copy, so the result is the length of what fitted, not of the
  // whole message.
  return static_cast<int>(std::strlen(text));
}

// Counting restarts here: with nth 2 the next call passes, the second fails and the third passes
// again. Zero or less plans no failure.
void LNStandinFailCall(int nth, LNSTATUS status) {
  auto& g = gate();
  g.failAt = nth;
  g.status = status;
  g.calls = 0;
}

int LNStandinCallCount() { return gate().calls; }

namespace lnstandin {

LNSTATUS fail(LNSTATUS status) {
  if (throwAll) throw status;
  return status;
}

LNSTATUS enterCall() {
  auto& g = gate();
  ++g.calls;
  if (g.failAt > 0 && g.calls == g.failAt) {
    // Disarmed before fail, which may throw, so the failure happens once.
    g.failAt = 0;
    return fail(g.status);
  }
  return LNNOERROR;
}

}  // namespace lnstandin

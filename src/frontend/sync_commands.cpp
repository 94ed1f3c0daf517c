// The Synchronize command: from the button or the tray, through the engine's set-up and the
// import question, to the run itself when timer 2 fires.
#include <string>

#include "contracts/kx9utils.h"
#include "frontend/application.h"
#include "frontend/components.h"
#include "frontend/main_frame.h"
#include "frontend/notes_environment.h"
#include "frontend/resource.h"
#include "frontend/text.h"

namespace tv4 {
namespace {

// The engine's code for a run that could not reach the phone.
constexpr int kLoginFailed = 15215;

constexpr DWORD kCompactStartId = IDC_COMPACT_START;
constexpr DWORD kCompactEndId = IDC_COMPACT_END;

// Engine record types of the sections that the phone can import.
constexpr std::uint16_t kAppointments = 0;
constexpr std::uint16_t kContacts = 3;
constexpr std::uint16_t kToDos = 4;

// The date range that a user's appointments get once; what the words mean is the engine's.
constexpr std::uint16_t kDefaultDateRange[] = {15, 60, 5};

void setConnectionDword(const char* name, DWORD value) { RegHKCU_SetDwordValue(kConnectionKey, name, value); }

DWORD connectionDword(const char* name) {
  DWORD value = 0;
  RegHKCU_GetDwordValue(kConnectionKey, name, &value);
  return value;
}

}  // namespace

void MainFrame::onFileSynchronize() {
  FWNLog_Printf(kLogSummary, "\r\n\t\t-------------------- Begin Sync ------------------------------");
  if (!engine_.loaded()) {
    messageBox(IDS_ENGINE_MISSING, MB_OK | MB_ICONERROR);
    return;
  }
  const int initialized = engine_.initializeEx(window_, instance());

  switch (prepareNotesEnvironment(engine_)) {
    case NotesEnvironment::kNotNeeded:
      break;
    case NotesEnvironment::kReady: {
      const std::string library = options().programFolder + "Notewell.dll";
      notewell_.reset(LoadLibraryExA(library.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
      if (!notewell_) {
        engine_.shutDown();
        messageBox(IDS_NOTES_NOT_IN_PATH, MB_OK | MB_ICONERROR);
        return;
      }
      break;
    }
    case NotesEnvironment::kFailed:
      engine_.shutDown();
      return;
  }

  if (initialized) {
    FWNLog_Printf(kLogError, "TV4Korvane : OnFileSynchronize() : TRQ_dInitializeEx() failed with %d",
                  initialized);
    syncErrorPath(initialized);
    return;
  }
  if (!askImportConfirmation()) {
    engine_.shutDown();
    notewell_.reset();
    return;
  }
  setDefaultDateRanges();
  if (const int prepared = engine_.prepare()) {
    syncErrorPath(prepared);
    return;
  }
  const int active = countActiveEntries();
  if (active < 0) {
    syncErrorPath(active);
    return;
  }
  if (active == 0) {
    messageBox(IDS_NO_APPLICATIONS, MB_OK | MB_ICONWARNING);
    engine_.shutDown();
    endRunDialog();
    notewell_.reset();
    return;
  }
  if (const int registered = engine_.setProgressCallback(ProgressCallback)) {
    syncErrorPath(registered);
    return;
  }

  progress_ = std::make_unique<ProgressDialog>(window_);
  setCurrentProgressDialog(progress_.get());
  setConnectionDword("ProgressCallback_hWnd",
                     static_cast<DWORD>(reinterpret_cast<UINT_PTR>(progress_->window())));
  setConnectionDword("ProgressCallback_StartID", kCompactStartId);
  setConnectionDword("ProgressCallback_EndID", kCompactEndId);
  progress_->setText(loadString(IDS_PREPARING));
  progress_->setTitle(loadString(IDS_PROGRESS_TITLE));
  progress_->resetPosition();
  ProgressDialog::pumpMessages();
  startTimer(kRunStartTimer, options().runStartMilliseconds);
}

void MainFrame::executeSync() {
  if (!progress_ || translating_) return;  // no run is waiting to start
  int result = 0;
  if (FAILED(tryLogin())) {
    FWNLog_Printf(kLogError, "TV4Korvane : executeSync() : TryLogin() failed");
    result = kLoginFailed;
  } else {
    resetRunState();
    FWNLog_Printf(kLogInfo, "TV4Korvane : executeSync() : Stating translation : Calling TRQ_dTranslate()");
    ProgressDialog::pumpMessages();
    translating_ = true;
    result = engine_.translate(loadString(IDS_LOG_NAME));
    translating_ = false;
  }
  endRunDialog();
  if (result) showEngineError(result);
  resetRunState();
  FWNLog_Printf(kLogInfo, "Before executing executeSync::TRQ_dShutDown()\r\n");
  engine_.shutDown();
  FWNLog_Printf(kLogSummary, "-------------------- End Sync ------------------------------\r\n");
  notewell_.reset();
}

void MainFrame::showEngineError(int code) {
  std::string text = engine_.errorText(code);
  if (text.empty()) text = loadString(IDS_UNKNOWN_ERROR);
  messageBoxText(text, MB_OK | MB_ICONWARNING);
}

void MainFrame::syncErrorPath(int code) {
  showEngineError(code);
  engine_.shutDown();
  endRunDialog();
  notewell_.reset();
}

// After a run the dialog is gone: the phone link must not send its notices to a dead window.
void MainFrame::endRunDialog() {
  killTimer(kRunStartTimer);
  setCurrentProgressDialog(nullptr);
  progress_.reset();
  setConnectionDword("ProgressCallback_hWnd", 0);
}

bool MainFrame::askImportConfirmation() {
  bool contacts = false;
  bool appointments = false;
  bool toDos = false;
  const int count = engine_.entryCount();
  for (int i = 0; i < count; ++i) {
    jxsync::EntryRecord entry;
    if (engine_.readEntry(i, entry, nullptr) || entry.noImportCheck || entry.mode != jxsync::kModeImport)
      continue;
    contacts |= entry.sectionType == kContacts;
    appointments |= entry.sectionType == kAppointments;
    toDos |= entry.sectionType == kToDos;
  }
  setConnectionDword("ImportFlag_Contacts", contacts);
  setConnectionDword("ImportFlag_Appts", appointments);
  setConnectionDword("ImportFlag_ToDos", toDos);
  if (!contacts && !appointments && !toDos) return true;
  return messageBox(IDS_IMPORT_QUESTION, MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}

void MainFrame::setDefaultDateRanges() {
  if (connectionDword("DateRangeSet")) return;
  const int count = engine_.entryCount();
  for (int i = 0; i < count; ++i) {
    jxsync::EntryRecord entry;
    jxsync::DateRange range{};
    if (engine_.readEntry(i, entry, &range) || entry.sectionType != kAppointments) continue;
    for (std::size_t k = 0; k < std::size(kDefaultDateRange); ++k) range.range[k] = kDefaultDateRange[k];
    engine_.writeEntry(i, entry, range);
  }
  setConnectionDword("DateRangeSet", 1);
}

int MainFrame::countActiveEntries() {
  int active = 0;
  const int count = engine_.entryCount();
  for (int i = 0; i < count; ++i) {
    jxsync::EntryRecord entry;
    if (engine_.readEntry(i, entry, nullptr)) return -1;
    if (entry.mode != jxsync::kModeInactive) ++active;
  }
  return active;
}

}  // namespace tv4

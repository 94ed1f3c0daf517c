// The Organizer file object: construction, the API's start, the empty-file template, opening
// the file, choosing its sections of the wanted kind, and reading records.

#include "organizer/file/org_file.h"

#include <algorithm>

#include "base/bounded_text.h"
#include "contracts/organizer_resources.h"
#include "organizer/file/engine_calls.h"
#include "organizer/values/field_names.h"
#include "organizer/values/stored_values.h"
#include "sdk/support/files.h"
#include "sdk/support/option_file.h"

namespace tess::organizer {
namespace {

constexpr char kSource[] = "CORGFILE";
constexpr std::size_t kMaxFatalMessage = 1022;
constexpr std::size_t kMaxAlarmSound = 80;
constexpr int kFirstKeptYear = 1900;   // Planner records up to this year are not read
constexpr int kFirstRangeYear = 1801;  // records from here to 1899 are read and marked RANGE
constexpr std::int16_t kActionRange = 8;

bool isDatedKind(std::int32_t kind) {
  return kind == kCalendarKind || kind == kPlannerKind || kind == kToDoKind || kind == kAnniversaryKind ||
         kind == kCallsKind;
}

// The system's text of the last error, as the "Fatal" box shows it for a library that does not load.
std::string fatalMessage(DWORD error, const std::string& path) {
  char system[512] = {};
  FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, system,
                 sizeof system, nullptr);
  const std::string text = system;
  const std::string format = text.find('%') != std::string::npos ? text : "%1: %2";
  const DWORD_PTR args[] = {reinterpret_cast<DWORD_PTR>(path.c_str()), reinterpret_cast<DWORD_PTR>(system)};
  char message[kMaxFatalMessage + 1] = {};
  FormatMessageA(FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_ARGUMENT_ARRAY, format.c_str(), 0, 0, message,
                 kMaxFatalMessage, reinterpret_cast<va_list*>(const_cast<DWORD_PTR*>(args)));
  return message;
}

}  // namespace

OrgFile::OrgFile(JXEnvContext* ctx) : ctx_(ctx), api_(orgApi()) {
  verbosity_ = JXOptReadInt("JXWIN", "TranslatorLogVerbosity", 0);
  const std::string path = ownModuleFolder() + kResourceLibrary;
  resources_ = LoadLibraryA(path.c_str());
  if (!resources_) {
    const DWORD error = GetLastError();
    MessageBoxA(nullptr, fatalMessage(error, path).c_str(), "Fatal", MB_OK | MB_ICONSTOP);
    return;
  }
  alarmSoundDefault_ = resourceString(ORG_RES_ALARM_SOUND, kMaxAlarmSound - 1);
  plannerKeys_.emplace();
}

OrgFile::~OrgFile() {
  pending_.clear();
  if (resources_) FreeLibrary(resources_);
}

bool OrgFile::notesBased() const { return session_ && session_->appCode == kNotesBasedAppCode; }

orgapi::OrgHandle OrgFile::fileHandle() const { return session_ ? session_->fileHandle : 0; }

std::string OrgFile::resourceString(int id, std::size_t limit) const {
  if (!resources_) return {};
  std::string text(limit + 1, '\0');
  const int length = LoadStringA(resources_, static_cast<UINT>(id), text.data(), static_cast<int>(limit + 1));
  text.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
  return text;
}

void OrgFile::closeSection(orgapi::OrgHandle& section) {
  if (section && api_) api_->sectionClose(section);
  section = 0;
}

void OrgFile::releaseRecord(orgapi::OrgHandle& record) {
  if (record && api_) api_->recordRelease(record);
  record = 0;
}

JXStatus OrgFile::Init(JXEnvContext* ctx) {
  nothingToImport_ = false;
  if (ctx->transferMode == kJxTransferImport40) {
    std::int32_t count = 0;
    if (const JXStatus status = engineRecordCount(ctx, count); status != kJxOk)
      return JXUTErr(kSource, __LINE__, status, kOrgEngineCallFailed);
    nothingToImport_ = count == 0;
  }

  session_ = static_cast<OrgSession*>(ctx->session);
  if (!session_) return JXUTErr(kSource, __LINE__, kJxCannotInitApi, kJxCannotInitApi);
  if (session_->apiHandle) return kJxOk;

  const char* path = "";
  const char* user = " ";
  const char* password = "";
  long error = 0;
  const orgapi::OrgHandle handle =
      api_ ? api_->init(ctx->engineWindow, resources_, 0, 0, path, user, password, 0, &error) : 0;
  if (handle && error == 0) {
    session_->apiHandle = handle;
    return kJxOk;
  }
  if (!api_) error = -1;
  JXUTTrace1(kSource, __LINE__,
             formatString("OrgAPIInit(\"%s\", \"%s\", %d) failed, lOrgError=%ld", path, user,
                          static_cast<int>(std::char_traits<char>::length(password)), error)
                 .c_str());
  if (notesBased()) return kJxNotesLogonFailed;
  return error > 0 ? kJxCannotInitNetwork : kJxCannotInitApi;
}

JXStatus OrgFile::PrepareFile(JXEnvContext* ctx) {
  const OrgSession* session = static_cast<const OrgSession*>(ctx->session);
  const bool oldRelease = session && session->appCode == kOldReleaseAppCode;
  const std::string source = ownModuleFolder() + (oldRelease ? kOldReleaseTemplate : kFileTemplate);
  const std::string target(fixedText(ctx->dataFile));
  if (JXUT_CopyFile(source.c_str(), target.c_str()) != kJxOk)
    return JXUTErrS(kSource, __LINE__, "JXUT_CopyFile failed", kJxCreateInApplication);
  return kJxOk;
}

JXStatus OrgFile::Open(JXEnvContext* ctx, int mode) {
  endOffsetMinutes_ = -1;
  startSeconds_ = -1;
  uniqueId_ = {0, 0};
  recordId_ = 0;
  alarmRecord_ = currentRecord_ = reminderSection_ = currentSection_ = 0;
  fields_.clear();
  sections_.clear();
  if (nothingToImport_) return kJxOk;
  if (!session_) session_ = static_cast<OrgSession*>(ctx->session);
  if (!session_ || !api_) return JXUTErr(kSource, __LINE__, kJxCannotInitApi, kJxCannotInitApi);

  kind_ = sectionKindFor(ctx->category, ctx->subtypeOrFolder);
  const std::string dataFile(fixedText(ctx->dataFile));

  if (mode == kOpenForWriting && (ctx->optionFlags & kJxOptionBackupDataFile) && !notesBased()) {
    const auto dot = dataFile.find_last_of(".\\/");
    const std::string backup =
        (dot != std::string::npos && dataFile[dot] == '.' ? dataFile.substr(0, dot) : dataFile) + ".bak";
    CopyFileA(dataFile.c_str(), backup.c_str(), FALSE);
  }

  if (kind_ == kPlannerKind && plannerKeys_)
    plannerKeys_ = PlannerKeys::parse(resourceString(ORG_RES_PLANNER_KEYS));

  bool reuse = false;
  if (session_->fileHandle) {
    if (dataFile == fixedText(session_->openPath)) {
      reuse = true;
    } else {
      api_->fileClose(session_->fileHandle);
      session_->fileHandle = 0;
      session_->openPath[0] = '\0';
    }
  }

  if (!reuse) {
    JXStatus status = OpenFile(ctx, orgapi::kOpenExclusive);
    if (status == kJxDataFileInUse)
      status = OpenFile(ctx, mode == kOpenForWriting ? orgapi::kOpenWrite : orgapi::kOpenRead);
    if (status != kJxOk) return JXUTErr(kSource, __LINE__, status, status);

    std::int32_t flag = 0;
    if (api_->fileState(session_->fileHandle) == orgapi::kFileFlagged &&
        api_->getFileFlag(session_->fileHandle, &flag) == 1 && flag != 0 &&
        api_->setFileFlag(session_->fileHandle, 0) == 1) {
      session_->fileFlag = flag;
      api_->fileClose(session_->fileHandle);
      session_->fileHandle = 0;
      if (const JXStatus again = OpenFile(ctx, orgapi::kOpenExclusive); again != kJxOk)
        return JXUTErr(kSource, __LINE__, again, again);
    }
  }

  if (!reminderSection_) reminderSection_ = api_->sectionOpen(session_->fileHandle, kReminderSection.data());
  ListSections(ctx);
  sectionsOpened_ = 1;
  if (const JXStatus status = NextSection(); status != kJxOk)
    return JXUTErr(kSource, __LINE__, status, status);
  return kJxOk;
}

JXStatus OrgFile::OpenFile(JXEnvContext* ctx, std::int32_t mode) {
  // A Notes-based Organizer names its database where a file-based one names its file.
  if (notesBased() && notesFileName_.empty()) notesFileName_ = fixedText(ctx->dataFile);
  const std::string name = notesBased() ? notesFileName_ : std::string(fixedText(ctx->dataFile));
  const std::string password(fixedText(ctx->filePassword));
  const orgapi::OrgHandle file = api_->fileOpen(session_->apiHandle, ctx->engineWindow, name.c_str(),
                                                password.c_str(), mode, orgapi::kOpenFlags);
  if (file) {
    session_->fileHandle = file;
    copyText(session_->openPath, fixedText(ctx->dataFile));
    return kJxOk;
  }
  JXUTTrace1(kSource, __LINE__,
             formatString("OrgAPIFileOpen(\"%s\", %d, %d) failed", name.c_str(),
                          static_cast<int>(password.size()), static_cast<int>(mode))
                 .c_str());
  const std::int32_t error = api_->lastErrorNumber();
  const JXStatus status = statusForOpenError(error, notesBased());
  return JXUTErr(kSource, __LINE__, error, status);
}

JXStatus OrgFile::ListSections(JXEnvContext* ctx) {
  const JXStatus status = listSections(*api_, session_->fileHandle, kind_, notesBased(), sections_);
  if (status == kJxCannotInitApi) return JXUTErr(kSource, __LINE__, status, status);
  if (status != kJxOk)
    return JXUTErrS(kSource, __LINE__, std::string(fixedText(ctx->dataFile)).c_str(), status);
  return kJxOk;
}

JXStatus OrgFile::NextSection() {
  if (sections_.empty()) return JXUTErr(kSource, __LINE__, kJxCannotOpenCategory, kJxCannotOpenCategory);
  const auto position = static_cast<std::size_t>(sectionsOpened_ > 1 ? sectionsOpened_ - 1 : 0);
  if (position >= sections_.size()) return kJxEndOfFile;

  currentSection_ = api_->sectionOpen(session_->fileHandle, sections_[position].c_str());
  if (!currentSection_)
    return JXUTErrS(kSource, __LINE__, sections_[position].c_str(), kJxCannotOpenCategory);
  ++sectionsOpened_;
  // What the section holds, so that a record the library fails to give is not taken for the end.
  sectionRecords_ = api_->recordCount(currentSection_);
  readInSection_ = 0;

  const JXStatus status = readFieldTable(*api_, currentSection_, fields_);
  if (status != kJxOk) return JXUTErrS(kSource, __LINE__, sections_[position].c_str(), status);
  return kJxOk;
}

JXStatus OrgFile::Close(JXEnvContext*) {
  if (nothingToImport_) return kJxOk;
  releaseRecord(currentRecord_);
  releaseRecord(alarmRecord_);
  closeSection(currentSection_);
  closeSection(reminderSection_);
  fields_.clear();
  sections_.clear();
  return kJxOk;
}

JXStatus OrgFile::CountRecords(JXEnvContext*, std::int32_t& count) {
  if (sections_.empty()) {
    count = 0;
    return kJxOk;
  }
  // A count that comes out too low would have the engine take records as gone, so a section
  // that does not open, or that says it is empty while it has a record, fails the count.
  for (const auto& name : sections_) {
    orgapi::OrgHandle section = api_->sectionOpen(session_->fileHandle, name.c_str());
    if (!section) return JXUTErrS(kSource, __LINE__, name.c_str(), kJxCannotOpenCategory);
    const std::int32_t records = api_->recordCount(section);
    if (records <= 0) {
      orgapi::OrgHandle first = api_->recordNext(section, orgapi::kFirstRecord);
      const bool miscounted = first != 0;
      releaseRecord(first);
      if (miscounted) {
        closeSection(section);
        return JXUTErrS(kSource, __LINE__, name.c_str(), kJxCannotReadRecord);
      }
    }
    count += std::max(records, 0);
    closeSection(section);
  }
  return kJxOk;
}

JXStatus OrgFile::ReadNextRecord(JXEnvContext* ctx) {
  for (;;) {
    releaseRecord(currentRecord_);
    releaseRecord(alarmRecord_);
    currentRecord_ = currentSection_ ? api_->recordNext(currentSection_, recordId_ == 0 ? orgapi::kFirstRecord
                                                                                        : orgapi::kNextRecord)
                                     : 0;
    if (currentRecord_) {
      ++readInSection_;
      recordId_ = api_->recordId(currentRecord_);
      if (recordId_ == 0) return JXUTErr(kSource, __LINE__, api_->lastErrorNumber(), kJxCannotReadRecord);
      if (kind_ == kPlannerKind) {
        const auto date = storedDateTime(currentRecord_, planner_field::kStart);
        if (!date) return JXUTErr(kSource, __LINE__, planner_field::kStart, kJxCannotReadRecord);
        if (date->wYear <= kFirstKeptYear) continue;
      }
      break;
    }
    if (currentSection_ && readInSection_ < sectionRecords_)
      return JXUTErr(kSource, __LINE__, api_->lastErrorNumber(), kJxCannotReadRecord);
    // This section is done. The reminder section stays open: it serves every section's alarms.
    // A section whose field table cannot be built is not read: its values would read as empty.
    closeSection(currentSection_);
    const JXStatus next = NextSection();
    if (next != kJxOk) return next;
    recordId_ = 0;
  }

  if (isDatedKind(kind_) && reminderSection_) {
    const auto flag = storedNumber(currentRecord_, common_field::kAlarmFlag);
    if (!flag) return JXUTErr(kSource, __LINE__, common_field::kAlarmFlag, kJxCannotReadRecord);
    orgapi::OrgUniqueKey key{};
    if (*flag != 0) {
      // The record has an alarm: one that cannot be found would read as none.
      if (api_->alarmKey(currentRecord_, &key) == 1) alarmRecord_ = api_->recordFind(reminderSection_, &key);
      if (!alarmRecord_) return JXUTErr(kSource, __LINE__, api_->lastErrorNumber(), kJxCannotReadRecord);
    }
  }
  return yieldToEngine(ctx);
}

JXStatus OrgFile::EndRead(JXEnvContext* ctx) {
  bool outOfRange = false;
  if (isDatedKind(kind_)) {
    const auto date = storedDateTime(currentRecord_, calendar_field::kStart);
    if (!date) return JXUTErr(kSource, __LINE__, calendar_field::kStart, kJxCannotReadRecord);
    outOfRange = date->wYear >= kFirstRangeYear && date->wYear < kFirstKeptYear;
  }
  if (outOfRange) ctx->recordAction = kActionRange;
  releaseRecord(currentRecord_);
  releaseRecord(alarmRecord_);
  return outOfRange ? kJxFlagNoWrite : yieldToEngine(ctx);
}

}  // namespace tess::organizer

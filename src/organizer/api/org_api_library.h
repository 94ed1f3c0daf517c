// The Organizer file library (orgapi32) loaded and bound by ordinal, every call typed.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "base/handles.h"
#include "contracts/orgapi.h"

namespace tess::organizer {

class OrgApiLibrary {
 public:
  // Loads the library from `path` and binds every ordinal the plug-in calls. Nothing when
  // the library does not load or an ordinal is missing; `problem` then says which.
  static std::unique_ptr<OrgApiLibrary> load(const std::string& path, std::string* problem = nullptr);

  OrgApiLibrary(const OrgApiLibrary&) = delete;
  OrgApiLibrary& operator=(const OrgApiLibrary&) = delete;

  HMODULE module() const { return module_.get(); }

  orgapi::InitFn init = nullptr;                        // 101
  orgapi::TermFn term = nullptr;                        // 102
  orgapi::VersionTextFn versionText = nullptr;          // 105
  orgapi::FileOpenFn fileOpen = nullptr;                // 200
  orgapi::SectionEnumFn sectionEnum = nullptr;          // 202
  orgapi::FileFn fileState = nullptr;                   // 203
  orgapi::FileFn fileClose = nullptr;                   // 204
  orgapi::GetFileFlagFn getFileFlag = nullptr;          // 205
  orgapi::SetFileFlagFn setFileFlag = nullptr;          // 206
  orgapi::SectionOpenFn sectionOpen = nullptr;          // 300
  orgapi::SectionFn recordCount = nullptr;              // 301
  orgapi::SectionFn sectionClose = nullptr;             // 303
  orgapi::SectionFn sectionKind = nullptr;              // 305
  orgapi::RecordNextFn recordNext = nullptr;            // 400
  orgapi::RecordFn recordDelete = nullptr;              // 402
  orgapi::RecordFn recordRelease = nullptr;             // 403
  orgapi::FieldGetFn fieldGet = nullptr;                // 404
  orgapi::FieldEnumFn fieldEnum = nullptr;              // 405
  orgapi::SectionFn fieldCount = nullptr;               // 406
  orgapi::FieldTypeFn fieldType = nullptr;              // 407
  orgapi::FieldPutFn fieldPut = nullptr;                // 408
  orgapi::RecordIdFn recordId = nullptr;                // 409
  orgapi::RecordFindFn recordFind = nullptr;            // 410
  orgapi::NewRecordFn newCalendar = nullptr;            // 500
  orgapi::NewRecordFn newToDo = nullptr;                // 501
  orgapi::NewRecordFn newAnniversary = nullptr;         // 502
  orgapi::NewRecordFn newCall = nullptr;                // 503
  orgapi::NewRecordFn newAddress = nullptr;             // 504
  orgapi::NewRecordFn newNotepad = nullptr;             // 505
  orgapi::NewRecordFn newPlanner = nullptr;             // 506
  orgapi::AlarmInsertFn alarmInsert = nullptr;          // 700
  orgapi::AlarmKeyFn alarmKey = nullptr;                // 702
  orgapi::SectionTableFn sectionTable = nullptr;        // 706
  orgapi::MultiTextLengthFn multiTextLength = nullptr;  // 813
  orgapi::LastErrorFn lastError = nullptr;              // 821

  // The writer of a section kind (ordinals 500 to 506), or null for a kind without one.
  orgapi::NewRecordFn writerFor(std::int32_t kind) const;

  // The last error's number as callers use it: its low 16 bits.
  std::int32_t lastErrorNumber() const { return lastError() & 0xFFFF; }

 private:
  explicit OrgApiLibrary(HMODULE module) : module_(module) {}
  UniqueModule module_;
};

}  // namespace tess::organizer

// Binding the Organizer file library by ordinal.

#include "organizer/api/org_api_library.h"

#include "contracts/organizer_fields.h"

namespace tess::organizer {
namespace {

// Binds one ordinal into `slot`; false (and the ordinal noted) when the library lacks it.
template <typename Fn>
bool bind(HMODULE module, Fn& slot, int ordinal, std::string* problem) {
  slot = reinterpret_cast<Fn>(
      reinterpret_cast<void*>(GetProcAddress(module, MAKEINTRESOURCEA(static_cast<WORD>(ordinal)))));
  if (!slot && problem && problem->empty()) *problem = "ordinal " + std::to_string(ordinal) + " is missing";
  return slot != nullptr;
}

}  // namespace

std::unique_ptr<OrgApiLibrary> OrgApiLibrary::load(const std::string& path, std::string* problem) {
  using namespace orgapi;
  HMODULE module = LoadLibraryA(path.c_str());
  if (!module) {
    if (problem) *problem = path + " does not load (error " + std::to_string(GetLastError()) + ")";
    return nullptr;
  }
  std::unique_ptr<OrgApiLibrary> lib(new OrgApiLibrary(module));
  OrgApiLibrary& l = *lib;
  if (problem) problem->clear();
  bool ok = true;
  ok &= bind(module, l.init, kInit, problem);
  ok &= bind(module, l.term, kTerm, problem);
  ok &= bind(module, l.versionText, kVersionText, problem);
  ok &= bind(module, l.fileOpen, kFileOpen, problem);
  ok &= bind(module, l.sectionEnum, kSectionEnum, problem);
  ok &= bind(module, l.fileState, kFileState, problem);
  ok &= bind(module, l.fileClose, kFileClose, problem);
  ok &= bind(module, l.getFileFlag, kGetFileFlag, problem);
  ok &= bind(module, l.setFileFlag, kSetFileFlag, problem);
  ok &= bind(module, l.sectionOpen, kSectionOpen, problem);
  ok &= bind(module, l.recordCount, kRecordCount, problem);
  ok &= bind(module, l.sectionClose, kSectionClose, problem);
  ok &= bind(module, l.sectionKind, kSectionKind, problem);
  ok &= bind(module, l.recordNext, kRecordNext, problem);
  ok &= bind(module, l.recordDelete, kRecordDelete, problem);
  ok &= bind(module, l.recordRelease, kRecordRelease, problem);
  ok &= bind(module, l.fieldGet, kFieldGet, problem);
  ok &= bind(module, l.fieldEnum, kFieldEnum, problem);
  ok &= bind(module, l.fieldCount, kFieldCount, problem);
  ok &= bind(module, l.fieldType, kFieldType, problem);
  ok &= bind(module, l.fieldPut, kFieldPut, problem);
  ok &= bind(module, l.recordId, kRecordId, problem);
  ok &= bind(module, l.recordFind, kRecordFind, problem);
  ok &= bind(module, l.newCalendar, kNewCalendar, problem);
  ok &= bind(module, l.newToDo, kNewToDo, problem);
  ok &= bind(module, l.newAnniversary, kNewAnniversary, problem);
  ok &= bind(module, l.newCall, kNewCall, problem);
  ok &= bind(module, l.newAddress, kNewAddress, problem);
  ok &= bind(module, l.newNotepad, kNewNotepad, problem);
  ok &= bind(module, l.newPlanner, kNewPlanner, problem);
  ok &= bind(module, l.alarmInsert, kAlarmInsert, problem);
  ok &= bind(module, l.alarmKey, kAlarmKey, problem);
  ok &= bind(module, l.sectionTable, kSectionTable, problem);
  ok &= bind(module, l.multiTextLength, kMultiTextLength, problem);
  ok &= bind(module, l.lastError, kLastError, problem);
  if (!ok) return nullptr;
  return lib;
}

orgapi::NewRecordFn OrgApiLibrary::writerFor(std::int32_t kind) const {
  switch (kind) {
    case kCalendarKind:
      return newCalendar;
    case kToDoKind:
      return newToDo;
    case kAnniversaryKind:
      return newAnniversary;
    case kCallsKind:
      return newCall;
    case kAddressKind:
      return newAddress;
    case kNotepadKind:
    case kOldNotepadKind:
      return newNotepad;
    case kPlannerKind:
      return newPlanner;
    default:
      return nullptr;
  }
}

}  // namespace tess::organizer

// Field values of the Organizer file: stored values read as engine text (GetField), engine
// text gathered as pending values (PutField), the virtual date, time and alarm fields,
// identifiers, coded values and the two adjustment rules.

#include <algorithm>
#include <charconv>
#include <cstring>

#include "base/bounded_text.h"
#include "contracts/organizer_resources.h"
#include "organizer/file/engine_calls.h"
#include "organizer/file/org_file.h"
#include "organizer/rtf/rtf_reader.h"
#include "organizer/rtf/rtf_writer.h"
#include "organizer/values/alarm_times.h"
#include "organizer/values/field_names.h"
#include "organizer/values/kana.h"
#include "organizer/values/phone_parts.h"
#include "organizer/values/stored_values.h"
#include "organizer/values/value_bytes.h"
#include "sdk/fields/field_values.h"
#include "sdk/support/dates.h"

namespace tess::organizer {
namespace {

constexpr char kSource[] = "CORGFILE";
constexpr char kRtfSource[] = "Crtfread";
constexpr int kNoteDumpVerbosity = 50;
constexpr std::int16_t kPhoneAppId = 89;  // the engine's id of the phone side
constexpr int kToDoWindowDays = 15;       // the phone shows a to-do from 15 days before it is due
constexpr int kUntimedSeconds = 8 * 3600;
constexpr std::size_t kMaxPhoneExtension = 16;
constexpr LANGID kJapanese = LANG_JAPANESE;

using orgapi::OrgDateTime;

template <typename T>
T load(const void* p) {
  return loadValue<T>(p);
}

std::int64_t number(std::string_view text) { return decimalNumber(text); }

bool isLeadByte(unsigned char c) { return IsDBCSLeadByte(c) != 0; }

bool japaneseUser() { return PRIMARYLANGID(GetUserDefaultLangID()) == kJapanese; }

std::string dayText(std::int32_t day) {
  char text[kJxDateTextSize] = {};
  return JXDayNumToText(day, text);
}

std::string hhmm(int seconds) {
  char text[kJxTimeTextSize] = {};
  return JXTimeToText(seconds / 3600, seconds / 60 % 60, text);
}

std::optional<std::int32_t> dayOfText(std::string_view text) {
  const std::string copy(text);
  if (!JXIsValidDate(copy.c_str())) return std::nullopt;
  return JXDateTextToDayNum(copy.c_str());
}

std::optional<int> secondsOfText(std::string_view text) {
  const std::string copy(text);
  if (!JXIsValidTime(copy.c_str())) return std::nullopt;
  return JXTimeTextToSeconds(copy.c_str());
}

DateAndTime dateAndTime(const OrgDateTime& t) { return {{t.wYear, t.bMonth, t.bDay}, secondsOf(t)}; }

// The trimmed number of an engine text replaced by `fallback` when outside [low, high].
bool keepWithin(std::string& value, std::int64_t low, std::int64_t high, const std::string& fallback,
                bool emptyIsOutside) {
  const bool empty = value.find_first_not_of(' ') == std::string::npos;
  const std::int64_t n = number(value);
  if ((empty && emptyIsOutside) || n < low || n > high) {
    value = fallback;
    return true;
  }
  return false;
}

}  // namespace

// Planner rows run 1 to 8 and key ids 0 to 14, in both directions.
void OrgFile::adjustPlannerField(JXEnvContext* ctx, std::string_view name, std::string& value) const {
  bool replaced = false;
  if (name == "Row") replaced = keepWithin(value, 1, 8, "1", true);
  if (name == "KeyID")
    replaced = keepWithin(value, 0, 14, resourceString(ORG_RES_DEFAULT_PLANNER_KEY, 63), true);
  if (replaced)
    JXRecAddWarning(ctx, std::string(name).c_str(), static_cast<std::int16_t>(kJxInvalidSourceData));
}

// ---- lookups ----------------------------------------------------------------------------

std::int32_t OrgFile::FindField(std::string_view name) const {
  return findField(name, [this](std::string_view n) {
    for (std::size_t i = 0; i < fields_.size(); ++i)
      if (fields_[i].name == n) return static_cast<std::int32_t>(i);
    return kNoField;
  });
}

const FieldEntry* OrgFile::entry(std::int32_t index) const {
  return index >= 0 && static_cast<std::size_t>(index) < fields_.size()
             ? &fields_[static_cast<std::size_t>(index)]
             : nullptr;
}

const void* OrgFile::stored(orgapi::OrgHandle record, std::int32_t id) const {
  return record && api_ ? api_->fieldGet(record, id) : nullptr;
}

std::int32_t OrgFile::storedType(std::int32_t id, orgapi::OrgHandle section) const {
  if (section) return api_->fieldType(section, id);
  for (const auto& e : fields_)
    if (e.id == id) return e.type;
  return 0;
}

std::optional<std::uint32_t> OrgFile::storedNumber(orgapi::OrgHandle record, std::int32_t id,
                                                   orgapi::OrgHandle section) const {
  const std::int32_t type = storedType(id, section);
  const void* p = type != 0 ? stored(record, id) : nullptr;
  if (!p) return std::nullopt;
  switch (type) {
    case kU8Field:
      return load<std::uint8_t>(p);
    case kU16Field:
      return load<std::uint16_t>(p);
    default:
      return load<std::uint32_t>(p);
  }
}

std::optional<OrgDateTime> OrgFile::storedDateTime(orgapi::OrgHandle record, std::int32_t id) const {
  const void* p = stored(record, id);
  if (!p) return std::nullopt;
  return load<OrgDateTime>(p);
}

std::string OrgFile::storedText(orgapi::OrgHandle record, std::int32_t id) const {
  const void* p = stored(record, id);
  return p ? static_cast<const char*>(p) : "";
}

// ---- reading ----------------------------------------------------------------------------

JXStatus OrgFile::GetField(JXEnvContext* ctx, const OrgFieldRef& field, std::string& value) {
  value.clear();
  if (field.name == kSectionNameField) {
    const auto position = sectionsOpened_ - 2;
    if (sections_.empty() || position < 0 || static_cast<std::size_t>(position) >= sections_.size())
      return JXUTErrS(kSource, __LINE__, std::string(field.name).c_str(), kJxCannotOpenCategory);
    value = sections_[static_cast<std::size_t>(position)];
    return kJxOk;
  }
  const std::int32_t index = FindField(field.name);
  if (index == kNoField)
    return JXUTErrS(kSource, __LINE__, std::string(field.name).c_str(), kJxFieldListInconsistent);
  if (const FieldEntry* e = entry(index)) {
    if (const JXStatus status = tableValue(ctx, *e, field, value); status != kJxOk) return status;
    return fitForEngine(ctx, field, value);
  }
  return virtualValue(index, value);
}

JXStatus OrgFile::tableValue(JXEnvContext* ctx, const FieldEntry& e, const OrgFieldRef& field,
                             std::string& value) {
  const void* p = stored(currentRecord_, e.id);
  if (!p) return JXUTErr(kSource, __LINE__, e.id, kJxCannotReadRecord);
  const std::int32_t index = static_cast<std::int32_t>(&e - fields_.data());

  switch (e.type) {
    case kDateTimeField: {
      if (kind_ == kToDoKind && index == todo_field::kDoneDate) {
        const auto status = storedNumber(currentRecord_, todo_field::kStatus);
        if (!status) return JXUTErr(kSource, __LINE__, todo_field::kStatus, kJxCannotReadRecord);
        if (*status != kToDoCompleted) return kJxOk;
      }
      OrgDateTime t = load<OrgDateTime>(p);
      if (field.letter == kDateLetter && t.wYear > kLastEmptyYear && ctx->secondAppId == kPhoneAppId) {
        if (kind_ == kAnniversaryKind) {
          const auto yearly = storedNumber(currentRecord_, anniversary_field::kRepeatedYearly);
          if (!yearly)
            return JXUTErr(kSource, __LINE__, anniversary_field::kRepeatedYearly, kJxCannotReadRecord);
          if (*yearly)
            t.wYear = static_cast<std::uint16_t>(yearlyPhoneDate({t.wYear, t.bMonth, t.bDay}).year);
        } else if (kind_ == kToDoKind && e.id == todo_field::kStart) {
          const auto due = storedDateTime(currentRecord_, todo_field::kDue);
          if (!due) return JXUTErr(kSource, __LINE__, todo_field::kDue, kJxCannotReadRecord);
          const auto start = dayNumberOf(t);
          const auto dueDay = due && due->wYear > kLastEmptyYear ? dayNumberOf(*due) : std::nullopt;
          if (start && dueDay)
            t = dateTimeOf(std::clamp(*start, *dueDay - kToDoWindowDays, *dueDay), secondsOf(t));
        }
      }
      value = storedValueText(e.type, &t, field.letter);
      return kJxOk;
    }
    case kNoteField: {
      const std::string_view note = static_cast<const char*>(p);
      if (verbosity_ > kNoteDumpVerbosity) dumpNote("RTF from Lotus to Orrin", note);
      if (!isRtfText(note)) {
        value = note;
        return kJxOk;
      }
      std::vector<char> plain(note.size() + 1, '\0');
      bool reported = false;
      CRtfRead reader;
      const auto length = reader.Convert(note, plain, [&](RtfFault fault, long detail) {
        if (reported) return;
        reported = true;
        JXUTErr(kRtfSource, __LINE__, detail,
                fault == RtfFault::kBufferFull ? kJxValueTruncated : kJxFieldListInconsistent);
      });
      value.assign(plain.data(), length);
      return kJxOk;
    }
    default:
      break;
  }

  if (kind_ == kAddressKind && index == address_field::kPhone) {
    if (!currentRecord_) return kJxOk;
    const void* extension = stored(currentRecord_, address_field::kExtension);
    if (!extension) return JXUTErr(kSource, __LINE__, address_field::kExtension, kJxCannotReadRecord);
    const std::string_view phone = static_cast<const char*>(p);
    std::string_view ext = static_cast<const char*>(extension);
    value = phoneForEngine(phone.substr(0, kMaxPhoneText + 1), ext.substr(0, kMaxPhoneExtension), isLeadByte);
    return kJxOk;
  }

  value = storedValueText(e.type, p, field.letter);
  if (kind_ == kPlannerKind && e.id == planner_field::kKeyName && value.empty() &&
      (e.type == kTextField || e.type == kMultiTextField) && plannerKeys_) {
    const auto row = storedNumber(currentRecord_, planner_field::kKeyId);
    if (!row) return JXUTErr(kSource, __LINE__, planner_field::kKeyId, kJxCannotReadRecord);
    if (*row < PlannerKeys::kRows) value = plannerKeys_->name(static_cast<int>(*row));
  }
  return kJxOk;
}

JXStatus OrgFile::fitForEngine(JXEnvContext* ctx, const OrgFieldRef& field, std::string& value) const {
  if (value.size() <= kMaxValueText) return kJxOk;
  std::size_t keep = 0;
  while (keep < kMaxValueText) {
    const std::size_t unit = isLeadByte(static_cast<unsigned char>(value[keep])) ? 2 : 1;
    if (keep + unit > kMaxValueText) break;
    keep += unit;
  }
  value.resize(keep);
  JXRecAddWarning(ctx, std::string(field.name).c_str(), static_cast<std::int16_t>(kJxValueTruncated));
  return kJxOk;
}

std::optional<DateAndTime> OrgFile::alarmMoment() const {
  const auto base = storedDateTime(alarmRecord_, reminder_field::kTime);
  const auto offset = stored(alarmRecord_, reminder_field::kOffset);
  const auto before = stored(alarmRecord_, reminder_field::kBefore);
  if (!base || !offset || !before) return std::nullopt;
  return organizer::alarmMoment(dateAndTime(*base), load<std::uint16_t>(offset),
                                load<std::uint16_t>(before) != 0);
}

// A value that the library fails to give fails the read: it would reach the engine as empty.
JXStatus OrgFile::virtualValue(std::int32_t code, std::string& value) {
  const bool undated = kind_ == kAnniversaryKind || kind_ == kPlannerKind;
  const auto unreadable = [](int line, std::int32_t field) {
    return JXUTErr(kSource, line, field, kJxCannotReadRecord);
  };
  const auto alarmText = [&](std::int32_t field) {
    if (!alarmRecord_) return kJxOk;
    const void* p = stored(alarmRecord_, field);
    if (!p) return unreadable(__LINE__, field);
    value = static_cast<const char*>(p);
    return kJxOk;
  };
  switch (code) {
    case kAlarmDateField:
    case kAlarmTimeField: {
      if (!alarmRecord_) break;
      const auto at = alarmMoment();
      if (!at) return unreadable(__LINE__, reminder_field::kTime);
      value = code == kAlarmDateField
                  ? formatString("%04d%02d%02d", at->date.year, at->date.month, at->date.day)
                  : hhmm(at->seconds);
      break;
    }
    case kDisplayAlarmField: {
      value = "0";
      if (!alarmRecord_) break;
      const void* hidden = stored(alarmRecord_, reminder_field::kHidden);
      if (!hidden) return unreadable(__LINE__, reminder_field::kHidden);
      if (load<std::uint8_t>(hidden) == 0) value = "1";
      break;
    }
    case kAlarmLaunchField:
      return alarmText(reminder_field::kLaunch);
    case kAlarmMessageField:
      return alarmText(reminder_field::kMessage);
    case kAlarmTuneField:
      return alarmText(reminder_field::kSound);
    case kCompletedField: {
      const auto status = storedNumber(currentRecord_, todo_field::kStatus);
      if (!status) return unreadable(__LINE__, todo_field::kStatus);
      value = *status == kToDoCompleted ? "1" : "0";
      break;
    }
    case kTimeField:
    case kItemDurationField:
    case kEndDateField:
    case kEndTimeField: {
      if (undated && code != kItemDurationField) break;
      const auto start = storedDateTime(currentRecord_, calendar_field::kStart);
      const auto end = storedDateTime(currentRecord_, calendar_field::kEnd);
      if (!start) return unreadable(__LINE__, calendar_field::kStart);
      if (!end) return unreadable(__LINE__, calendar_field::kEnd);
      if (code == kTimeField) {
        const bool untimed = kind_ == kCalendarKind && secondsOf(*start) == kUntimedSeconds &&
                             secondsOf(*end) == kUntimedSeconds;
        if (!untimed) value = hhmm(secondsOf(*start));
      } else if (code == kItemDurationField) {
        value = formatString("%u", durationMinutes(dateAndTime(*start), dateAndTime(*end)));
      } else if (code == kEndDateField) {
        value = storedValueText(kDateTimeField, &*end, kDateLetter);
      } else {
        value = hhmm(secondsOf(*end));
      }
      break;
    }
    default:
      break;
  }
  return kJxOk;
}

void OrgFile::dumpNote(const char* title, std::string_view text) const {
  constexpr std::size_t kDumpLine = 70;
  JXUTTrace0("");
  JXUTTrace0(formatString("%s, strlen=%ld:", title, static_cast<long>(text.size())).c_str());
  std::string line = "\"";
  const auto flush = [&] {
    JXUTTrace0(line.c_str());
    line.clear();
  };
  for (std::size_t i = 0; i <= text.size(); ++i) {
    const auto c = static_cast<unsigned char>(i < text.size() ? text[i] : '\0');
    line += c >= 32 && c <= 126 ? std::string(1, static_cast<char>(c)) : formatString("\\%02x", c);
    if (line.size() > kDumpLine) flush();
  }
  line += '"';
  flush();
  JXUTTrace0("");
}

// ---- writing ----------------------------------------------------------------------------

JXStatus OrgFile::PutField(JXEnvContext* ctx, std::int16_t action, const OrgFieldRef& field,
                           std::string value) {
  if (field.name == kSectionNameField) {
    wantedSection_.reset();
    if (!value.empty()) wantedSection_ = value.substr(0, kMaxSectionName);
    return kJxOk;
  }
  const std::string name(field.name);
  if (action == kActionChange && kind_ != kNotepadKind && kind_ != kOldNotepadKind &&
      (field.letter == 'A' || field.letter == 'P')) {
    const JXStatus changed = engineFieldChanged(ctx, name.c_str());
    if (changed == 0) return kJxOk;
    if (changed != 1) return JXUTErrS(kSource, __LINE__, name.c_str(), kOrgChangeCheckFailed);
  }
  const std::int32_t index = FindField(field.name);
  if (index == kNoField) return JXUTErrS(kSource, __LINE__, name.c_str(), kJxFieldListInconsistent);
  AdjustIncomingField(ctx, field.name, value);

  if (const FieldEntry* e = entry(index)) return putTable(ctx, *e, field, value);
  return putVirtual(index, value);
}

JXStatus OrgFile::putVirtual(std::int32_t code, const std::string& value) {
  const bool empty = value.empty();
  const bool undated = kind_ == kAnniversaryKind || kind_ == kPlannerKind;
  switch (code) {
    case kAlarmDateField:
      if (empty) break;
      alarmFieldsGiven_ = 1;
      if (const auto day = dayOfText(value)) pending_.add(code, kDatePartValue, bytesOf(dateTimeOf(*day, 0)));
      break;
    case kDisplayAlarmField:
      if (empty) break;
      alarmFieldsGiven_ |= static_cast<std::int32_t>(number(value));
      pending_.add(code, kI32Field, bytesOf(static_cast<std::int32_t>(number(value))));
      break;
    case kAlarmLaunchField:
    case kAlarmMessageField:
      if (empty) break;
      alarmFieldsGiven_ = 1;
      pending_.add(code, kTextField, value);
      break;
    case kAlarmTimeField:
      if (empty) break;
      alarmFieldsGiven_ = 1;
      if (const auto seconds = secondsOfText(value))
        pending_.add(code, kTimePartValue, bytesOf(dateTimeOf(0, *seconds)));
      break;
    case kAlarmTuneField:
      if (!empty) pending_.add(code, kTextField, value);
      break;
    case kItemDurationField:
      if (!empty && !untimed_) endOffsetMinutes_ = static_cast<std::int32_t>(number(value));
      break;
    case kTimeField:
      if (kind_ != kCalendarKind) break;
      if (empty) {
        // An emptied time makes the entry untimed, whatever times it had.
        untimed_ = true;
        startSeconds_ = kUntimedSeconds;
        endOffsetMinutes_ = 0;
      } else if (const auto seconds = secondsOfText(value)) {
        untimed_ = false;
        startSeconds_ = *seconds;
      }
      break;
    case kCompletedField:
      if (number(value) != 0) toDoStatus_ = kToDoCompleted;
      break;
    case kEndTimeField:
      if (empty || undated || untimed_) break;
      if (const auto seconds = secondsOfText(value)) {
        // Without a start time the end is measured from the stored start when it is written.
        if (startSeconds_ >= 0)
          endOffsetMinutes_ = (*seconds - startSeconds_) / 60;
        else
          endSeconds_ = *seconds;
      }
      break;
    case kEndDateField:
      // Only the dated sections have an end date; elsewhere the value is reported and left out.
      if (!empty && kind_ != kCalendarKind && !undated)
        JXUTErrS(kSource, __LINE__, "EndDate", kJxCannotGetPutField);
      break;
    default:
      break;
  }
  return kJxOk;
}

JXStatus OrgFile::putTable(JXEnvContext* ctx, const FieldEntry& e, const OrgFieldRef& field,
                           std::string& value) {
  const std::int32_t index = static_cast<std::int32_t>(&e - fields_.data());
  if (kind_ == kAddressKind && index == address_field::kPhone) {
    // An emptied phone empties both fields; a change must not keep the old number.
    const StoredPhone phone = phoneFromEngine(value, isLeadByte);
    pending_.add(address_field::kPhone, kTextField, phone.phone);
    pending_.add(address_field::kExtension, kTextField, phone.extension);
    return kJxOk;
  }

  switch (e.type) {
    case kU8Field:
    case kU16Field:
    case kU32Field:
    case kI32Field:
    case kTextField:
    case kMultiTextField:
    case kTripleField:
      if (const auto pending = pendingValue(e.type, value, field.letter))
        pending_.add(e.id, e.type, pending->bytes);
      return kJxOk;
    case kNoteField: {
      if (const JXStatus status = TextToRtf(ctx, field.name, value); status != kJxOk) return status;
      pending_.add(e.id, kNoteField, value);
      return kJxOk;
    }
    case kDateTimeField:
      break;
    default:
      return kJxOk;
  }

  if (field.letter == kTimeLetter) {
    const int seconds = secondsOfText(value).value_or(0);
    OrgDateTime time{};
    const OrgDateTime full = dateTimeOf(0, seconds);
    time.bHour = full.bHour;
    time.bMinute = full.bMinute;
    time.bSecond = full.bSecond;
    pending_.add(e.id, kTimePartValue, bytesOf(time));
    return kJxOk;
  }
  if (field.letter != kDateLetter || repeating_) return kJxOk;

  std::optional<std::int32_t> day = value.empty() ? std::nullopt : dayOfText(value);
  if (value.empty() && kind_ == kCallsKind && e.id == calls_field::kStart) day = JXCurrentDate();
  OrgDateTime date{};
  if (day) date = dateTimeOf(*day, 0);

  if (kind_ == kToDoKind && (e.id == todo_field::kDue || e.id == todo_field::kStart)) {
    (e.id == todo_field::kDue ? toDoDueDay_ : toDoStartDay_) = day.value_or(kNoDateDay);
    return kJxOk;
  }
  if (kind_ == kAnniversaryKind && e.id == anniversary_field::kDate) {
    pending_.add(anniversary_field::kEndDate, kDatePartValue, bytesOf(date));
    pending_.add(anniversary_field::kMonth, kU32Field, bytesOf(static_cast<std::uint32_t>(date.bMonth)));
    pending_.add(anniversary_field::kDay, kU32Field, bytesOf(static_cast<std::uint32_t>(date.bDay)));
  } else if (kind_ == kCallsKind && e.id == calls_field::kStart) {
    pending_.add(calls_field::kEnd, kDatePartValue, bytesOf(date));
  }
  pending_.add(e.id, kDatePartValue, bytesOf(date));
  return kJxOk;
}

JXStatus OrgFile::TextToRtf(JXEnvContext* ctx, std::string_view field, std::string& value) {
  HRSRC found =
      resources_ ? FindResourceA(resources_, MAKEINTRESOURCEA(ORG_RES_RTF_HEADER), RT_RCDATA) : nullptr;
  HGLOBAL loaded = found ? LoadResource(resources_, found) : nullptr;
  const char* header = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
  if (!header) return JXUTErrS(kSource, __LINE__, std::string(field).c_str(), kJxNoMemory);
  const DWORD size = SizeofResource(resources_, found);
  const std::string headerText(header, strnlen(header, size));
  const std::string paragraph = resourceString(ORG_RES_RTF_PARAGRAPH, kMaxRtfStringLength);
  const std::string closing = resourceString(ORG_RES_RTF_CLOSING, kMaxRtfStringLength);
  const std::string tab = resourceString(ORG_RES_RTF_TAB, kMaxRtfStringLength);

  RtfDocument doc = composeRtf(value, {headerText, paragraph, closing, tab}, kMaxValueText, isLeadByte);
  if (doc.cut) JXRecAddWarning(ctx, std::string(field).c_str(), static_cast<std::int16_t>(kJxValueTruncated));
  value = std::move(doc.rtf);
  if (verbosity_ > kNoteDumpVerbosity) dumpNote("RTF from Orrin to Lotus", value);
  return kJxOk;
}

// ---- identifiers and coded values ---------------------------------------------------------

std::string OrgFile::GetRecordID() const {
  return formatString("%lu", static_cast<unsigned long>(recordId_));
}

void OrgFile::SetRecordID(std::string_view text) {
  if (!text.empty()) recordId_ = static_cast<std::uint32_t>(number(text));
}

JXStatus OrgFile::GetUniqueID(std::string& text) {
  text.clear();
  const FieldEntry* e = entry(FindField("UniqID"));
  if (!e) return JXUTErrS(kSource, __LINE__, "UniqID", kJxFieldListInconsistent);
  const void* p = stored(currentRecord_, e->id);
  if (!p) return JXUTErr(kSource, __LINE__, e->id, kJxCannotReadRecord);
  text = uniqueIdText(load<orgapi::OrgUniqueKey>(p), notesBased());
  return kJxOk;
}

void OrgFile::SetUniqueID(std::string_view text) {
  if (const auto key = parseUniqueId(text)) uniqueId_ = *key;
}

std::string OrgFile::ExportCoded(std::string_view text) {
  return number(text) == 3 ? std::string() : std::string(text);
}

std::string OrgFile::ImportCoded(std::string_view text) {
  return text.empty() ? std::string("3") : formatString("%d", static_cast<int>(number(text)));
}

// ---- adjustments --------------------------------------------------------------------------

void OrgFile::AdjustOutgoingField(JXEnvContext* ctx, std::string_view name, std::string& value) {
  const std::int32_t kind = kind_ != kNoSection ? kind_ : sectionKindFor(ctx->category, ctx->subtypeOrFolder);
  const std::string field(name);
  const auto warn = [&] {
    JXRecAddWarning(ctx, field.c_str(), static_cast<std::int16_t>(kJxInvalidSourceData));
  };
  const auto startDate = [&] {
    char buffer[64] = {};
    std::int32_t size = sizeof buffer;
    JXFldGet(ctx, "StartDateTime", buffer, &size);
    return std::string(fixedText(buffer)).substr(0, kJxDateTextSize - 1);
  };
  const auto roundTime = [&] {
    if (const auto seconds = secondsOfText(value)) value = hhmm(roundDownToFiveMinutes(*seconds));
  };

  switch (kind) {
    case kPlannerKind:
      adjustPlannerField(ctx, name, value);
      break;
    case kToDoKind:
      if (name == "Priority" && !value.empty() && keepWithin(value, 0, 2, "2", false)) warn();
      if (name == "EndDateTime" && value.empty()) {
        char buffer[64] = {};
        std::int32_t size = sizeof buffer;
        if (JXFldGet(ctx, "StartDateTime", buffer, &size) == kJxOk) value = fixedText(buffer);
      }
      break;
    case kCalendarKind:
      if (name == "ItemDuration" && !value.empty()) {
        value = formatString("%d", static_cast<int>(number(value) / 5 * 5));
      } else if (name == "EndTime") {
        if (endDateDiffers_) {
          value = "2355";
          endDateDiffers_ = false;
        } else {
          roundTime();
        }
      } else if (name == "Time") {
        roundTime();
      } else if (name == "EndDate") {
        const std::string start = startDate();
        endDateDiffers_ = value != start;
        if (endDateDiffers_) value = start;
      }
      break;
    case kAddressKind:
      if ((name == "KanaName" || name == "KanaCompany") && japaneseUser())
        value = kanaToSingleByte(value, [](std::string_view c) {
          char narrow[4] = {};
          const int n =
              LCMapStringA(MAKELCID(MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT), SORT_DEFAULT),
                           LCMAP_HALFWIDTH, c.data(), static_cast<int>(c.size()), narrow, sizeof narrow);
          return n > 0 ? std::string(narrow, static_cast<std::size_t>(n)) : std::string(c);
        });
      break;
    case kCallsKind:
      if (name == "StartDateTime" && value.empty()) value = dayText(JXCurrentDate());
      break;
    default:
      break;
  }
}

void OrgFile::AdjustIncomingField(JXEnvContext* ctx, std::string_view name, std::string& value) {
  const std::string field(name);
  const auto warn = [&] {
    JXRecAddWarning(ctx, field.c_str(), static_cast<std::int16_t>(kJxInvalidSourceData));
  };
  switch (kind_) {
    case kPlannerKind:
      adjustPlannerField(ctx, name, value);
      break;
    case kToDoKind:
      if (name == "Priority" && keepWithin(value, 0, 3, "2", false)) warn();
      break;
    case kCalendarKind:
      if (name == "ItemDuration" && !value.empty())
        value = formatString("%4d", static_cast<int>(number(value) / 5 * 5));
      break;
    default:
      break;
  }
}

}  // namespace tess::organizer

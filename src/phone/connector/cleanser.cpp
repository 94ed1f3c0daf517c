/*
 * Runs each field value through up to three stages: a rule for its data type, a rule for its
 * section and field, and the data object's own check. Replacement texts share one output buffer,
 * so a caller must use or copy one before offering the next field. Event date, event time and
 * alarm flag are remembered between calls, because the alarm rules need them. The fields of a
 * record must therefore arrive with the event's fields and the alarm flag ahead of the alarm date
 * and time.
 */
#include "phone/connector/cleanser.h"

#include <cstring>

#include "base/bounded_text.h"
#include "contracts/kx9utils.h"
#include "contracts/phone_connector.h"
#include "phone/connector/cleanse_rules.h"
#include "phone/data/field_rows.h"

namespace tess::connector {
namespace {

// Phone field IDs that the section rules act on.
namespace appointment {
constexpr int kDate = 0, kStartTime = 1, kEndTime = 2, kAlarmDate = 3, kAlarmTime = 4, kAlarmFlag = 23;
}
namespace todo {
constexpr int kDueDate = 0, kAlarmDate = 2, kAlarmTime = 3, kPriority = 7, kCategoryName = 12,
              kAlarmFlag = 13;
}
namespace contact {
constexpr int kCategoryName = 25;
}

constexpr char kMidnight[] = "0000";
constexpr char kEndOfDay[] = "2359";
constexpr char kDefaultPriority[] = "2";

std::string_view textOf(const char* value) { return value ? std::string_view(value) : std::string_view(); }

}  // namespace

// Assigning a fresh object also resets the Notes setting, so setOtherApplicationIsNotes must be
// called after this, never before.
void Cleanser::beginRecord(int recordType) {
  *this = Cleanser{};
  recordType_ = recordType;
}

void Cleanser::endRecord() {
  alarmFlag_ = false;
  alarmGiven_ = false;
  cleansed_ = false;
}

// Keeps the record type and the Notes setting, which do not belong to a single write.
void Cleanser::beginWrite() {
  eventDate_.clear();
  eventTime_.clear();
  alarmDate_.clear();
  alarmFlag_ = false;
  alarmGiven_ = false;
}

// A due date has no time of its own, so leads count back from its midnight: an alarm at 2130 the
// evening before has a lead of 150 minutes, which snaps to 180 and gives "2100".
void Cleanser::saveToDoDueDate(std::string_view value) {
  eventDate_ = std::string(value.substr(0, kSavedTextSize));
  eventTime_ = kMidnight;
}

const char* Cleanser::replace(std::string_view text) {
  copyText(output_, text);
  return output_.data();
}

// Null means that the given time can stay, or that no better one can be worked out from the saved
// texts.
const char* Cleanser::alarmTimeFor(std::string_view alarmTime) {
  const auto moved = cleansedAlarmTime(eventDate_, eventTime_, alarmDate_, alarmTime);
  return moved ? replace(*moved) : nullptr;
}

const char* Cleanser::cleanse(std::string_view label, const char* value, IFWNXlatorDataApi* dataApi) {
  output_[0] = '\0';
  cleansed_ = false;
  const std::string labelText(label);
  // A label without a row in this section's table has no rules, so its value stays as it is.
  const auto found = phone_data::rowByLabel(phone::phoneSectionOf(recordType_), labelText.c_str());
  if (!found) return nullptr;

  const char* replaced = stringRule(*found->row, value, nullptr);
  replaced = sectionRule(*found->row, value, replaced);

  if (dataApi) {
    // The phone keeps a short list of categories; the data object decides whether a new one fits.
    char cleansedFlag = 0;
    // A copy is needed because the data object writes its answer into the same buffer that may
    // hold the shortened text.
    std::string source = cleansed_ ? std::string(output_.data()) : std::string(textOf(value));
    if (SUCCEEDED(dataApi->cleanseField(found->position, source.data(), output_.data(), &cleansedFlag)) &&
        cleansedFlag) {
      cleansed_ = true;
      replaced = output_.data();
    }
  }
  return replaced;
}

const char* Cleanser::stringRule(const FieldTableEntry& row, const char* value, const char* replaced) {
  const std::string_view text = textOf(value);
  if (row.dataType != kFieldText && row.dataType != kFieldPhoneNumber) return replaced;
  // A negative size in the row means that the field has no length limit.
  if (row.size >= 0 && text.size() > static_cast<std::size_t>(row.size)) {
    replaced = replace(text.substr(0, static_cast<std::size_t>(row.size)));
    cleansed_ = true;
    FWNLog_Printf(kLogDetail, "Connector : cleanseStringFields() Field \"%s\" cleansed to \"%s\" (Length %d)",
                  row.name, output_.data(), row.size);
  }
  const std::string source = cleansed_ ? std::string(output_.data()) : std::string(text);
  // A phone number is handed back through the buffer even when the filter dropped nothing, so the
  // caller gets a replacement for it each time.
  if (row.dataType == kFieldPhoneNumber) return replace(dialableNumber(source));

  // Leaves room for two characters per source character, plus the terminator.
  std::string gsm(source.size() * 2 + 1, '\0');
  BYTE changed = 0;
  CleanseGSMString(source.c_str(), gsm.data(), &changed);
  if (!changed) return replaced;
  cleansed_ = true;
  return replace(fixedText(gsm));
}

const char* Cleanser::categoryRule(const char* value, const char* replaced) {
  if (!value) return replaced;
  const CategoryName name = categoryName(value);
  copyText(output_, name.name);
  if (!name.cutAtComma) return replaced;
  cleansed_ = true;
  return output_.data();
}

// Both saves state for later fields and picks the replacement. The alarm flag starts out false, so
// an appointment's alarm date or time that is offered before its flag comes back empty.
const char* Cleanser::sectionRule(const FieldTableEntry& row, const char* value, const char* replaced) {
  const std::string_view text = textOf(value);
  switch (recordType_) {
    case phone::kEngineAppointments:
      switch (row.fieldId) {
        case appointment::kDate:
          if (!text.empty()) eventDate_ = std::string(text.substr(0, kSavedTextSize));
          return replaced;
        case appointment::kStartTime:
          // Remembers that the start was filled in here, so that an empty end time becomes 2359
          // and the event covers the whole day. With a start time given, an empty end stays empty.
          if (text.empty()) {
            cleansedStartTime_ = kMidnight;
            eventTime_ = kMidnight;
            return replace(kMidnight);
          }
          eventTime_ = std::string(text.substr(0, kSavedTextSize));
          return replaced;
        case appointment::kEndTime:
          return text.empty() && cleansedStartTime_ == kMidnight ? replace(kEndOfDay) : replaced;
        case appointment::kAlarmFlag:
          alarmFlag_ = text == "1";
          return replaced;
        case appointment::kAlarmDate:
          // With the alarm off, a leftover date is blanked so that it cannot set an alarm on the
          // phone.
          if (!alarmFlag_) return replace("");
          alarmDate_ = std::string(text.substr(0, kSavedTextSize));
          return replaced;
        case appointment::kAlarmTime:
          if (!alarmFlag_) return replace("");
          if (const char* moved = alarmTimeFor(text)) return moved;
          return replaced;
        default:
          return replaced;
      }
    case phone::kEngineContacts:
      return row.fieldId == contact::kCategoryName ? categoryRule(value, replaced) : replaced;
    case phone::kEngineToDos:
      switch (row.fieldId) {
        case todo::kCategoryName:
          return categoryRule(value, replaced);
        case todo::kDueDate:
          saveToDoDueDate(text);
          return replaced;
        case todo::kAlarmFlag:
          alarmFlag_ = text == "1";
          alarmGiven_ = true;
          // Clearing the flag as well makes the alarm date and time that follow come back empty.
          if (notesAlarmsOff_) {
            alarmFlag_ = false;
            return replace("0");
          }
          return replaced;
        case todo::kAlarmDate:
          // A date counts as a wish for an alarm only while no flag field was offered; an explicit
          // flag of "0" wins over the date.
          if (!text.empty() && !alarmGiven_) alarmFlag_ = true;
          if (!alarmFlag_) return replace("");
          // The clamped date is saved, not the given one, so that the alarm time rule measures its
          // lead from the day that is really written.
          alarmDate_ = clampedToDoAlarmDate(eventDate_, text.substr(0, kSavedTextSize));
          return replace(alarmDate_);
        case todo::kAlarmTime:
          if (!alarmFlag_) return replace("");
          if (const char* moved = alarmTimeFor(text)) return moved;
          return replaced;
        case todo::kPriority:
          if (text.empty()) {
            FWNLog_Printf(kLogDetail, "Cleanse() ToDo priority \"%s\", cleansed value \"%s\"", "",
                          kDefaultPriority);
            return replace(kDefaultPriority);
          }
          FWNLog_Printf(kLogDetail, "Cleanse() ToDo priority \"%s\"", value);
          return replaced;
        default:
          return replaced;
      }
    default:
      return replaced;
  }
}

}  // namespace tess::connector

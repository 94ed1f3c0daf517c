// The data access object's side of appointment recurrence: the repeat fields of the record
// image read into the engine's repeat object and filled from it.

#include "contracts/kx9utils.h"
#include "phone/data/data_api.h"
#include "phone/data/field_rows.h"
#include "phone/data/recurrence.h"

namespace tess::phone_data {
namespace {

// Translates appointment recurrence between the phone's repeat fields and the engine's repeat
// object. For reading, GetRepeatInfo gathers the fields of the current image into a PhoneRepeat,
// has it converted to an EngineRepeat and passes the result to the object's setters. For writing,
// PutRepeatInfo questions the object, converts its answers on top of what current_ holds and
// stores them back there. It sends nothing itself, so it has to be called after current_ is
// prepared and before the record is added or queued.
constexpr int kAppointments = 3;
// The room that GetRepeatInfo assumes behind the caller's message pointer. No size is passed with
// that pointer, so the caller's buffer must be at least this long.
constexpr std::size_t kMessageLogSize = 400;

// Phone field IDs of the repeat fields.
enum : int {
  kSubject = 5,
  kEventType = 7,
  kDayOfWeek = 10,
  kDay = 11,
  kWeekOfMonth = 12,
  kMonth = 13,
  kMonthArray = 14,
  kDayArray = 15,
  kWeekArray = 16,
  kFrequency = 17,
  kStartDate = 18,
  kStopDate = 19,
};

// The fields PutRepeatInfo marks present for a repeating appointment. They are the same eleven
// that phoneRepeatOf reads and storePhoneRepeat writes, so a new repeat field has to be added in
// all three places.
constexpr int kRepeatFields[] = {kDay,       kDayArray,    kDayOfWeek,  kEventType, kFrequency, kMonth,
                                 kWeekArray, kWeekOfMonth, kMonthArray, kStartDate, kStopDate};

// Copies the raw bytes of a field, so T must have the width the field has in the image. A field
// without a table row or slot gives zero. The presence mark is not consulted.
template <typename T>
T fieldValue(const RecordImage& image, int fieldId) {
  T value{};
  const auto found = rowByFieldId(kAppointments, fieldId);
  if (const std::uint8_t* slot = found ? image.slot(*found->row) : nullptr)
    std::memcpy(&value, slot, sizeof value);
  return value;
}

// Writes the bytes only. Whether the field is sent depends on its presence mark, which
// PutRepeatInfo sets separately.
template <typename T>
void setField(RecordImage& image, int fieldId, T value) {
  const auto found = rowByFieldId(kAppointments, fieldId);
  if (std::uint8_t* slot = found ? image.slot(*found->row) : nullptr) std::memcpy(slot, &value, sizeof value);
}

// Collects the repeat fields under fixed widths, which must stay the same as in storePhoneRepeat
// or neighbouring bytes would be read or overwritten.
PhoneRepeat phoneRepeatOf(const RecordImage& image) {
  PhoneRepeat r;
  r.eventType = fieldValue<std::uint8_t>(image, kEventType);
  r.dayOfWeek = fieldValue<std::uint8_t>(image, kDayOfWeek);
  r.day = fieldValue<std::uint8_t>(image, kDay);
  r.weekOfMonth = fieldValue<std::uint8_t>(image, kWeekOfMonth);
  r.month = fieldValue<std::uint8_t>(image, kMonth);
  r.monthArray = fieldValue<std::uint16_t>(image, kMonthArray);
  r.dayArray = fieldValue<std::uint8_t>(image, kDayArray);
  r.weekArray = fieldValue<std::uint8_t>(image, kWeekArray);
  r.frequency = fieldValue<std::uint8_t>(image, kFrequency);
  r.startDate = fieldValue<std::uint32_t>(image, kStartDate);
  r.stopDate = fieldValue<std::uint32_t>(image, kStopDate);
  return r;
}

void storePhoneRepeat(RecordImage& image, const PhoneRepeat& r) {
  setField(image, kEventType, r.eventType);
  setField(image, kDayOfWeek, r.dayOfWeek);
  setField(image, kDay, r.day);
  setField(image, kWeekOfMonth, r.weekOfMonth);
  setField(image, kMonth, r.month);
  setField(image, kMonthArray, r.monthArray);
  setField(image, kDayArray, r.dayArray);
  setField(image, kWeekArray, r.weekArray);
  setField(image, kFrequency, r.frequency);
  setField(image, kStartDate, r.startDate);
  setField(image, kStopDate, r.stopDate);
}

// Keeps a failed call apart from an answer of zero: failure gives an empty optional, while a
// successful 0 is a value.
template <typename T, typename Getter>
std::optional<T> ask(Getter getter) {
  T value{};
  if (FAILED(getter(&value))) return std::nullopt;
  return value;
}

// The interface fills arrays of long, which are narrowed here entry by entry. A failed call
// discards the whole pattern, so a partly filled one is never passed on.
template <std::size_t N, typename Getter>
std::optional<std::array<std::int32_t, N>> askPattern(Getter getter) {
  long entries[N] = {};
  if (FAILED(getter(entries))) return std::nullopt;
  std::array<std::int32_t, N> pattern{};
  for (std::size_t i = 0; i < N; ++i) pattern[i] = static_cast<std::int32_t>(entries[i]);
  return pattern;
}

// Asks the object only for the details that belong to its repeat type; the others stay empty, so
// the conversion can tell them from zeros. A type that cannot be read counts as 0. The dates and
// frequency are asked for whatever the type.
EngineRepeat engineRepeatOf(IRepeat* repeat) {
  EngineRepeat e;
  e.type = ask<int>([&](int* v) { return repeat->GetRepeatType(v); }).value_or(0);
  const auto asLong = [](std::optional<long> v) -> std::optional<std::int32_t> {
    return v ? std::optional<std::int32_t>(static_cast<std::int32_t>(*v)) : std::nullopt;
  };
  e.startDate = asLong(ask<long>([&](long* v) { return repeat->GetStartDate(v); }));
  e.endDate = asLong(ask<long>([&](long* v) { return repeat->GetEndDate(v); }));
  e.frequency = ask<int>([&](int* v) { return repeat->GetFrequency(v); });
  switch (e.type) {
    case kEngineMonthly:
      e.dayOfMonth = ask<int>([&](int* v) { return repeat->GetDayOfMonth(v); });
      break;
    case kEngineMonthlyByPosition:
      e.dayOfWeek = ask<int>([&](int* v) { return repeat->GetDayOfWeek(v); });
      e.weekOfMonth = ask<int>([&](int* v) { return repeat->GetWeekOfMonth(v); });
      if (e.dayOfWeek && *e.dayOfWeek == 0)
        FWNLog_Printf(kLogInfo, "PutRepeatInfo(WeeklyDays) day value zero");
      break;
    case kEngineYearly:
      e.dayOfMonth = ask<int>([&](int* v) { return repeat->GetDayOfMonth(v); });
      e.month = ask<int>([&](int* v) { return repeat->GetMonth(v); });
      break;
    case kEngineMixedByPosition:
      e.dayPattern = askPattern<kDayPatternSize>([&](long* p) { return repeat->GetDayPattern(p); });
      e.weekPattern = askPattern<kWeekPatternSize>([&](long* p) { return repeat->GetWeekPattern(p); });
      e.monthPattern = askPattern<kMonthPatternSize>([&](long* p) { return repeat->GetMonthPattern(p); });
      break;
    case kEngineWeekly:
      e.dayPattern = askPattern<kDayPatternSize>([&](long* p) { return repeat->GetDayPattern(p); });
      break;
    default:
      break;
  }
  return e;
}

// The line that names what was written for each repeat type, then the dates and frequency.
void logPhoneRepeat(int engineType, const PhoneRepeat& phone) {
  switch (engineType) {
    case kEngineNoRepeat:
      FWNLog_Printf(kLogInfo, "PutRepeatInfo(NoRepeat)");
      break;
    case kEngineDaily:
      FWNLog_Printf(kLogInfo, "PutRepeatInfo(Daily)");
      break;
    case kEngineMonthly:
      FWNLog_Printf(kLogInfo, "PutRepeatInfo(Monthly) DayOfMonth %d", phone.day);
      break;
    case kEngineMonthlyByPosition:
      FWNLog_Printf(kLogInfo, "PutRepeatInfo(MonthlyByPos) DayOfWeek %d WeekOfMonth %d", phone.dayOfWeek,
                    phone.weekOfMonth);
      break;
    case kEngineYearly:
      FWNLog_Printf(kLogInfo, "PutRepeatInfo(Yearly) DayOfMonth %d Month %d", phone.day, phone.month);
      break;
    case kEngineMixedByPosition:
      FWNLog_Printf(kLogInfo, "PutRepeatInfo(MixedByPos) DayArray %X WeekArray %X MonthArray %X",
                    phone.dayArray, phone.weekArray, phone.monthArray);
      break;
    case kEngineWeekly:
      if (phone.dayOfWeek == 0) FWNLog_Printf(kLogInfo, "PutRepeatInfo(WeeklyDays) day value zero");
      FWNLog_Printf(kLogInfo, "PutRepeatInfo(Weekly) DayOfWeek %d", phone.dayOfWeek);
      break;
    default:
      break;
  }
  const Date start = unpackPhoneDate(phone.startDate);
  const Date stop = unpackPhoneDate(phone.stopDate);
  // A stop date of 0 on the phone means the series has no end, so it is not printed as a date.
  const std::string stopText = phone.stopDate == 0
                                   ? std::string("EndDate (OpenEnded) ")
                                   : formatString("EndDate %d/%d/%d ", stop.day, stop.month, stop.year);
  FWNLog_Printf(kLogInfo, "PutRepeatInfo() %s",
                (formatString("Freq %d ", phone.frequency) +
                 formatString("StartDate %d/%d/%d ", start.day, start.month, start.year) + stopText)
                    .c_str());
}

}  // namespace

// Fills the engine's repeat object from the current record. Where there is nothing to pass on,
// such as another section, an index out of range or a repeat that does not convert, it returns
// S_OK and leaves the object untouched. Failed setters do not change the result either; only some
// are logged.
HRESULT DataApi::GetRepeatInfo(IRepeat** repeatSlot, LPSTR messageLog) {
  IRepeat* repeat = repeatSlot ? *repeatSlot : nullptr;
  if (!repeat || section_ != kAppointments || index_ < 0 || static_cast<std::size_t>(index_) >= read_.size())
    return S_OK;
  const RecordImage& image = read_[static_cast<std::size_t>(index_)];
  // readRecords stores such an image without fetching its fields, so a repeat taken from it would
  // consist of zeros.
  if (image.changeStatus() == 1) return S_OK;
  const PhoneRepeat phone = phoneRepeatOf(image);
  const auto reading = engineRepeatFromPhone(phone);
  if (!reading) return S_OK;
  const EngineRepeat& e = reading->repeat;

  const Date start = unpackPhoneDate(phone.startDate);
  FWNLog_Printf(kLogDetail, "GetRepeatInfo() SetStartDate(%02d/%02d/%04d) lDate = %d, Frequency %d",
                start.day, start.month, start.year, *e.startDate, phone.frequency);
  // The start date, end date and frequency are used without a check, so engineRepeatFromPhone must
  // supply all three whenever it returns a reading.
  repeat->SetStartDate(*e.startDate);
  // Guards only the log line, as an open end has no date to print. The end date itself is set
  // below in either case, with kOpenEnded passed on as it is.
  if (*e.endDate != kOpenEnded) {
    const Date stop = unpackPhoneDate(phone.stopDate);
    FWNLog_Printf(kLogDetail, "GetRepeatInfo() SetStopDate(%02d/%02d/%04d) lDate = %d", stop.day, stop.month,
                  stop.year, *e.endDate);
  }
  repeat->SetEndDate(*e.endDate);
  repeat->SetFrequency(*e.frequency);
  if (e.dayPattern) {
    // The setter takes longs, so the pattern is widened into a local array. Its extra last element
    // stays 0.
    long days[kDayPatternSize + 1] = {};
    for (int i = 0; i < kDayPatternSize; ++i) days[i] = (*e.dayPattern)[i];
    if (FAILED(repeat->SetDayPattern(days)))
      FWNLog_Printf(kLogError, "GetRepeatInfo() : SetDayPattern() error");
  }
  if (e.dayOfMonth) repeat->SetDayOfMonth(*e.dayOfMonth);
  if (e.month) repeat->SetMonth(*e.month);
  if (e.dayOfWeek && FAILED(repeat->SetDayOfWeek(*e.dayOfWeek)))
    FWNLog_Printf(kLogError, "GetRepeatInfo() : SetDayPattern() error");
  if (e.weekOfMonth) repeat->SetWeekOfMonth(*e.weekOfMonth);
  // The warning names the appointment by start date and subject, and the copy is bounded by
  // kMessageLogSize. A null message pointer drops the warning but not the repeat.
  if (reading->mixedWarning && messageLog) {
    const auto subject = rowByFieldId(kAppointments, kSubject);
    const std::string text = subject ? image.text(*subject->row) : std::string();
    copyText({messageLog, kMessageLogSize}, mixedRepeatWarning(start, text));
  }
  repeat->SetRepeatType(e.type);
  return S_OK;
}

// Takes the engine's recurrence into current_. The result is S_OK even if the object refused some
// of the questions, since missing answers are left to the conversion.
HRESULT DataApi::PutRepeatInfo(IRepeat* repeat) {
  if (!repeat) return E_POINTER;
  const EngineRepeat engine = engineRepeatOf(repeat);
  const auto eventType = rowByFieldId(kAppointments, kEventType);
  // Marked even when there is no repeat, so that the event type is sent and can replace an earlier
  // one on the phone. The remaining repeat fields are marked only for a repeating appointment.
  if (eventType) current_.setPresent(eventType->position);
  if (engine.type != kEngineNoRepeat)
    for (const int fieldId : kRepeatFields)
      if (const auto found = rowByFieldId(kAppointments, fieldId)) current_.setPresent(found->position);
  // The values already in current_ go in as the starting point, so fields put earlier are
  // available to the conversion.
  const PhoneRepeat phone = phoneRepeatFromEngine(engine, phoneRepeatOf(current_));
  storePhoneRepeat(current_, phone);
  logPhoneRepeat(engine.type, phone);
  return S_OK;
}

}  // namespace tess::phone_data

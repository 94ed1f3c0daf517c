#include "phone/connector/repeat_check.h"

#include <algorithm>

#include "base/calendar.h"
#include "phone/data/recurrence.h"

namespace tess::connector {
namespace {

using namespace phone_data;

constexpr int kAppointments = 0;

}  // namespace

bool canPutRepeat(const RepeatToPut& repeat) {
  if (repeat.recordType != kAppointments || repeat.exclusionCount != 0) return false;
  // The phone keeps the frequency in one byte and a weekly repeat on one weekday only.
  if (repeat.frequency && *repeat.frequency > kMaxPhoneRepeatFrequency) return false;
  switch (repeat.repeatType) {
    case kEngineWeekly:
      return !repeat.dayPattern || std::count_if(repeat.dayPattern->begin(), repeat.dayPattern->end(),
                                                 [](auto d) { return d != 0; }) <= 1;
    case kEngineDaily:
    case kEngineMonthlyByPosition:
    case kEngineYearly:
    case kEngineMixedByPosition:
      return true;
    case kEngineMonthly: {
      if (!repeat.startDay) return true;
      const auto start = dateFromDayNumber(*repeat.startDay);
      return !start || start->day <= kLastSafeMonthlyDay;
    }
    default:
      return false;
  }
}

}  // namespace tess::connector

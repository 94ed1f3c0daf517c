#include "phone/connector/repeat_check.h"

#include <algorithm>

#include "base/calendar.h"

namespace tess::connector {
namespace {

constexpr int kAppointments = 0;
enum : int {
  kDaily = 1,
  kMonthly = 3,
  kMonthlyByPosition = 4,
  kYearly = 5,
  kMixedByPosition = 8,
  kWeekly = 12
};

}  // namespace

bool canPutRepeat(const RepeatToPut& repeat) {
  if (repeat.recordType != kAppointments || repeat.exclusionCount != 0) return false;
  // The phone keeps the frequency in one byte and a weekly repeat on one weekday only.
  if (repeat.frequency && *repeat.frequency > kMaxPhoneRepeatFrequency) return false;
  switch (repeat.repeatType) {
    case kWeekly:
      return !repeat.dayPattern || std::count_if(repeat.dayPattern->begin(), repeat.dayPattern->end(),
                                                 [](auto d) { return d != 0; }) <= 1;
    case kDaily:
    case kMonthlyByPosition:
    case kYearly:
    case kMixedByPosition:
      return true;
    case kMonthly: {
      if (!repeat.startDay) return true;
      const auto start = dateFromDayNumber(*repeat.startDay);
      return !start || start->day <= kLastSafeMonthlyDay;
    }
    default:
      return false;
  }
}

}  // namespace tess::connector

// The display format from the arguments or from the Windows international settings.
#include <windows.h>

#include <cctype>
#include <cstring>

#include "base/bounded_text.h"
#include "sdk/support/dates.h"

namespace {

constexpr char kIntl[] = "intl";
constexpr std::size_t kMaxMarker = 3;
constexpr std::size_t kMaxPattern = 10;
constexpr char kDefaultPattern[] = "MM/DD/YYYY";

std::string profileText(const char* key, const char* fallback, DWORD size = 32) {
  std::string value(size, '\0');
  const DWORD length = ::GetProfileStringA(kIntl, key, fallback, value.data(), size);
  value.resize(length);
  return value;
}

bool fits(const char* text) { return text && std::strlen(text) <= kMaxMarker; }

}  // namespace

JXStatus JXTimeFormatInit(JXDateTimeFormat* format, int clock, int leading, char separator,
                          const char* morning, const char* afternoon) {
  if (clock == kJxClockFromWindows) {
    format->clock = static_cast<std::uint8_t>(JXAtoi(profileText("iTime", "0").c_str()) == 1 ? 1 : 0);
    const int zero = JXAtoi(profileText("iTLZero", "0").c_str());
    format->leading = static_cast<std::uint8_t>(zero >= 0 && zero <= 2 ? zero : 0);
    const std::string sep = profileText("sTime", ":");
    format->timeSeparator = sep.empty() ? ':' : sep[0];
    std::string am = profileText("s1159", "AM");
    std::string pm = profileText("s2359", "PM");
    if (am.size() > kMaxMarker || pm.size() > kMaxMarker) am = "AM", pm = "PM";
    tess::copyText(format->morning, am);
    tess::copyText(format->afternoon, pm);
    return kJxOk;
  }
  if ((clock != kJx12HourClock && clock != kJx24HourClock) || leading < 0 || leading > 2 || !fits(morning) ||
      !fits(afternoon))
    return kJxBadFormat;
  format->clock = static_cast<std::uint8_t>(clock);
  format->leading = static_cast<std::uint8_t>(leading);
  format->timeSeparator = separator;
  tess::copyText(format->morning, morning);
  tess::copyText(format->afternoon, afternoon);
  return kJxOk;
}

JXStatus JXDateFormatInit(JXDateTimeFormat* format, char* pattern, char separator) {
  if (!pattern || pattern[0] == '\0') {
    std::string windowsPattern = profileText("sShortDate", kDefaultPattern, kMaxPattern + 1);
    for (auto& c : windowsPattern) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::string sep = profileText("sDate", "/");
    // A Windows pattern that this format cannot express (such as month names) keeps the default.
    if (!sep.empty() && tess::sdk::isValidDatePattern(windowsPattern.c_str(), sep[0])) {
      tess::copyText(format->pattern, windowsPattern);
      format->dateSeparator = sep[0];
    } else {
      tess::copyText(format->pattern, kDefaultPattern);
      format->dateSeparator = '/';
    }
    return kJxOk;
  }
  for (char* p = pattern; *p; ++p) *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
  if (std::strlen(pattern) >= sizeof format->pattern || !tess::sdk::isValidDatePattern(pattern, separator))
    return kJxBadFormat;
  tess::copyText(format->pattern, pattern);
  format->dateSeparator = separator;
  return kJxOk;
}

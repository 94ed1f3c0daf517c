// The link end's settings inside the phone's JSON settings:
//   {"link": {"resendMs": 1000, "maxSends": 5,
//             "faults": {"dropFrame": 3, "corruptFrame": 0, "repeatFrame": 0, "dropAck": 0,
//                        "stallAt": 0, "abortAt": 0, "busyAt": 0, "fullAt": 0, "alarmAt": 0,
//                        "disconnectAt": 0, "noCarrier": false, "afterConnect": [126, 6, 1, 121]}}}
// Anything missing keeps its default; text that is not JSON gives the defaults.
#pragma once

#include <string>
#include <string_view>

#include "phone_link.h"

namespace phone {

struct LinkSettings {
  LinkFaults faults;
  LinkTimings timings;
};

LinkSettings parseLinkSettings(std::string_view json);

// The environment variable that names the phone's settings file.
inline constexpr const char kPhoneSettingsVariable[] = "TESS_PHONE_CONFIG";
// The environment variable that names a file to which the in-process phone appends its link
// counters when it shuts down, one line a connection: data frames out, requests, bytes in, out.
inline constexpr const char kPhoneCountersVariable[] = "TESS_PHONE_COUNTERS";

// The text of the settings file, or empty when there is none or it cannot be read.
std::string readPhoneSettings(const std::string& path);

}  // namespace phone

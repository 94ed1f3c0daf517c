// The link end's settings inside the phone's JSON settings:
//   {"link": {"resendMs": 1000, "maxSends": 5,
//             "faults": {"dropFrame": 3, "corruptFrame": 0, "repeatFrame": 0, "dropAck": 0,
//                        "stallAt": 0, "abortAt": 0, "busyAt": 0, "alarmAt": 0,
//                        "disconnectAt": 0, "noCarrier": false}}}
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

// The phone's settings text: the file named by the environment variable TESS_PHONE_CONFIG, or
// empty when it is not set or cannot be read.
std::string readPhoneSettings();

}  // namespace phone

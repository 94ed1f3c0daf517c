/*
 * Loads the settings text and picks the link's timings and fault switches out of it, returning
 * early with the defaults still in place where a level of the JSON is absent or not an object.
 */
#include "link_settings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace phone {

LinkSettings parseLinkSettings(std::string_view text) {
  LinkSettings settings;
  // With exceptions off, bad or empty text parses to a discarded value, which the next check
  // catches.
  const auto root = nlohmann::json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object() || !root.contains("link")) return settings;
  const auto& link = root["link"];
  if (!link.is_object()) return settings;
  settings.timings.resendMs = link.value("resendMs", settings.timings.resendMs);
  settings.timings.maxSends = link.value("maxSends", settings.timings.maxSends);
  if (!link.contains("faults") || !link["faults"].is_object()) return settings;
  const auto& f = link["faults"];
  auto& out = settings.faults;
  out.dropFrame = f.value("dropFrame", 0);
  out.corruptFrame = f.value("corruptFrame", 0);
  out.repeatFrame = f.value("repeatFrame", 0);
  out.dropAck = f.value("dropAck", 0);
  out.stallAt = f.value("stallAt", 0);
  out.abortAt = f.value("abortAt", 0);
  out.busyAt = f.value("busyAt", 0);
  out.fullAt = f.value("fullAt", 0);
  out.alarmAt = f.value("alarmAt", 0);
  out.disconnectAt = f.value("disconnectAt", 0);
  out.noCarrier = f.value("noCarrier", false);
  // Elements that are not unsigned numbers are skipped; one above 255 keeps its low byte, so 382
  // becomes 126.
  if (f.contains("afterConnect") && f["afterConnect"].is_array())
    for (const auto& byte : f["afterConnect"])
      if (byte.is_number_unsigned())
        out.afterConnect.push_back(static_cast<std::uint8_t>(byte.get<unsigned>()));
  return settings;
}

std::string readPhoneSettings(const std::string& path) {
  if (path.empty()) return {};
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  // A file that did not open inserts no characters, which leaves the text empty.
  text << in.rdbuf();
  return text.str();
}

}  // namespace phone

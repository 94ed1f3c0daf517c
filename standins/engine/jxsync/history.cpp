/*
 * Writes the pairs of a finished run as JSON and reads them back for the next one. Names, ids and
 * values pass through a byte-to-character conversion in both directions, so data in any code page
 * survives. The reader checks the structure as it goes and gives up on the first part that does
 * not fit, so the caller never gets a partly read history. The phone's stamp travels beside the
 * pairs.
 */
#include "history.h"

#include <limits>

#include <nlohmann/json.hpp>

namespace tess::jxsync {
namespace {

// The reader accepts exactly this number, so raising it makes it refuse the histories already
// stored.
constexpr int kHistoryVersion = 1;

// Bytes as code points 0-255 in UTF-8, so that JSON keeps any byte string unchanged.
std::string bytesToUtf8(const std::string& bytes) {
  // The byte 0xE9 becomes 0xC3 0xA9: the top two bits go into the first byte and the low six into
  // the second. Bytes below 0x80 stay as they are.
  std::string out;
  for (const unsigned char c : bytes) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// The inverse of bytesToUtf8: 0xC3 0xA9 gives 0xE9 again. Lead bytes other than 0xC2 and 0xC3
// would stand for characters above U+00FF, which the writer does not produce, so they refuse the
// text, as does a lead byte at the very end.
std::optional<std::string> utf8ToBytes(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if ((c == 0xC2 || c == 0xC3) && i + 1 < text.size()) {
      out += static_cast<char>(((c & 0x03) << 6) | (static_cast<unsigned char>(text[++i]) & 0x3F));
    } else {
      return std::nullopt;
    }
  }
  return out;
}

nlohmann::json fieldsToJson(const Fields& fields) {
  nlohmann::json json = nlohmann::json::object();
  // Names that begin with an underscore are left out, except those that isRepeatField recognises,
  // and so are empty names. A pair that is read back therefore lacks them.
  for (const auto& [name, value] : fields)
    if (!name.empty() && (name[0] != '_' || isRepeatField(name)))
      json[bytesToUtf8(name)] = bytesToUtf8(value);
  return json;
}

std::optional<Fields> fieldsFromJson(const nlohmann::json& json) {
  if (!json.is_object()) return std::nullopt;
  Fields fields;
  for (const auto& [name, value] : json.items()) {
    if (!value.is_string()) return std::nullopt;
    auto n = utf8ToBytes(name);
    auto v = utf8ToBytes(value.get<std::string>());
    if (!n || !v) return std::nullopt;
    fields[*n] = *v;
  }
  return fields;
}

template <typename Record>
nlohmann::json occurrencesToJson(const std::vector<Record>& records) {
  nlohmann::json json = nlohmann::json::array();
  for (const auto& r : records)
    json.push_back({{"id", bytesToUtf8(r.id)}, {"fields", fieldsToJson(r.fields)}});
  return json;
}

// On failure `out` may already hold the records before the bad one; historyFromJson then drops the
// whole pair.
template <typename Record>
bool occurrencesFromJson(const nlohmann::json& json, std::vector<Record>& out) {
  if (!json.is_array()) return false;
  for (const auto& r : json) {
    if (!r.is_object() || !r.contains("id") || !r["id"].is_string() || !r.contains("fields")) return false;
    auto id = utf8ToBytes(r["id"].get<std::string>());
    auto fields = fieldsFromJson(r["fields"]);
    if (!id || !fields) return false;
    out.push_back({*id, *fields});
  }
  return true;
}

}  // namespace

std::string historyToJson(const std::vector<HistoryPair>& pairs, std::uint32_t phoneStamp) {
  nlohmann::json json;
  json["version"] = kHistoryVersion;
  // Zero is expressed by leaving the member out, and the reader turns a missing member back into
  // 0.
  if (phoneStamp != 0) json["phoneStamp"] = phoneStamp;
  json["pairs"] = nlohmann::json::array();
  for (const auto& p : pairs) {
    nlohmann::json pair = {{"phoneId", bytesToUtf8(p.phoneId)},
                           {"pcId", bytesToUtf8(p.pcId)},
                           {"phone", fieldsToJson(p.phone)},
                           {"pc", fieldsToJson(p.pc)}};
    if (p.occurrences == HistoryPair::kOnPhone)
      pair["phoneOccurrences"] = occurrencesToJson(p.phoneOccurrences);
    if (p.occurrences == HistoryPair::kOnPc) pair["pcOccurrences"] = occurrencesToJson(p.pcOccurrences);
    json["pairs"].push_back(pair);
  }
  return json.dump(1);
}

std::optional<std::vector<HistoryPair>> historyFromJson(const std::string& text, std::uint32_t* phoneStamp) {
  const auto json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_object() || json.value("version", 0) != kHistoryVersion || !json.contains("pairs") ||
      !json["pairs"].is_array())
    return std::nullopt;
  std::uint32_t stamp = 0;
  if (json.contains("phoneStamp")) {
    const auto& value = json["phoneStamp"];
    // The range is tested on 64 bits before narrowing, so 4294967296 is refused instead of turning
    // into 0. Negative and fractional numbers are refused too.
    if (!value.is_number_unsigned() || value.get<std::uint64_t>() > std::numeric_limits<std::uint32_t>::max())
      return std::nullopt;
    stamp = value.get<std::uint32_t>();
  }
  std::vector<HistoryPair> pairs;
  for (const auto& p : json["pairs"]) {
    if (!p.is_object() || !p.contains("phoneId") || !p["phoneId"].is_string() || !p.contains("pcId") ||
        !p["pcId"].is_string() || !p.contains("phone") || !p.contains("pc"))
      return std::nullopt;
    auto phoneId = utf8ToBytes(p["phoneId"].get<std::string>());
    auto pcId = utf8ToBytes(p["pcId"].get<std::string>());
    auto phone = fieldsFromJson(p["phone"]);
    auto pc = fieldsFromJson(p["pc"]);
    if (!phoneId || !pcId || !phone || !pc) return std::nullopt;
    HistoryPair pair{*phoneId, *pcId, *phone, *pc};
    // The presence of the member, even with an empty list, says which side holds occurrences. The
    // phone's is looked at first, and the writer puts out at most one of the two.
    if (p.contains("phoneOccurrences")) {
      pair.occurrences = HistoryPair::kOnPhone;
      if (!occurrencesFromJson(p["phoneOccurrences"], pair.phoneOccurrences)) return std::nullopt;
    } else if (p.contains("pcOccurrences")) {
      pair.occurrences = HistoryPair::kOnPc;
      if (!occurrencesFromJson(p["pcOccurrences"], pair.pcOccurrences)) return std::nullopt;
    }
    pairs.push_back(std::move(pair));
  }
  // The stamp is handed out only once the pairs have been read, so a refused text leaves the
  // caller's variable untouched.
  if (phoneStamp) *phoneStamp = stamp;
  return pairs;
}

}  // namespace tess::jxsync

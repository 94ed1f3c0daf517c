// The engine calls of the Organizer file, through the translator-interface stubs.

#include "organizer/file/engine_calls.h"

#include "sdk/driver/jx_driver.h"
#include "sdk/driver/jxtif_stubs.h"

namespace tess::organizer {
namespace {

constexpr JXWord kTextValue = 1;
constexpr JXWord kBinaryValue = 3;

JXStatus engineValue(JXEnvContext* ctx, const char* name, JXWord kind, const char*& data,
                     std::int32_t& length) {
  length = 0;
  data = nullptr;
  const JXStatus status = JXTIFGetField(ctx, reinterpret_cast<JXWord>(name), kind,
                                        reinterpret_cast<JXWord>(&length), reinterpret_cast<JXWord>(&data));
  if (status != kJxOk) return status;
  if (!data || length < 0) length = 0;
  return kJxOk;
}

}  // namespace

JXStatus engineText(JXEnvContext* ctx, const char* name, std::string& value) {
  const char* data = nullptr;
  std::int32_t length = 0;
  const JXStatus status = engineValue(ctx, name, kTextValue, data, length);
  value.assign(data ? data : "", static_cast<std::size_t>(length));
  if (const auto nul = value.find('\0'); nul != std::string::npos) value.resize(nul);
  return status;
}

JXStatus engineBytes(JXEnvContext* ctx, const char* name, std::vector<std::uint8_t>& value) {
  const char* data = nullptr;
  std::int32_t length = 0;
  const JXStatus status = engineValue(ctx, name, kBinaryValue, data, length);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(data);
  value.assign(bytes, bytes ? bytes + length : bytes);
  return status;
}

JXStatus engineFieldChanged(JXEnvContext* ctx, const char* name) {
  return JXTIFFieldChanged(ctx, reinterpret_cast<JXWord>(name));
}

JXStatus engineRecordCount(JXEnvContext* ctx, std::int32_t& count) {
  count = 0;
  return JXTIFHowManyRecords(ctx, reinterpret_cast<JXWord>(&count));
}

JXStatus yieldToEngine(JXEnvContext* ctx) { return ctx ? JXYield(ctx) : kJxOk; }

}  // namespace tess::organizer

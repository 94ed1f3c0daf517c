/*
 * Copies the display format between the context's bytes and a full record one byte longer, ending
 * the pattern with a NUL in both directions.
 */
#include "sdk/support/context_format.h"

#include <cstring>

namespace tess::sdk {

static_assert(sizeof(JXEnvContext::displayFormat) == sizeof(JXDateTimeFormat) - 1);

JXDateTimeFormat contextFormat(const JXEnvContext& context) {
  JXDateTimeFormat format{};
  std::memcpy(&format, context.displayFormat, sizeof context.displayFormat);
  format.pattern[sizeof format.pattern - 1] = '\0';
  return format;
}

void setContextFormat(JXEnvContext& context, const JXDateTimeFormat& format) {
  // The terminator goes into a copy, which leaves the caller's format unchanged.
  JXDateTimeFormat copy = format;
  copy.pattern[sizeof copy.pattern - 2] = '\0';  // the last byte that the context holds
  std::memcpy(context.displayFormat, &copy, sizeof context.displayFormat);
}

}  // namespace tess::sdk

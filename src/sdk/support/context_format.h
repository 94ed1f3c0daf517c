// The run's display format lives in the context in 23 bytes: the format record less its last
// pattern byte, which a pattern of at most 10 characters never needs.
#pragma once

#include "contracts/jx_context.h"
#include "sdk/support/dates.h"

namespace tess::sdk {

JXDateTimeFormat contextFormat(const JXEnvContext& context);
void setContextFormat(JXEnvContext& context, const JXDateTimeFormat& format);

}  // namespace tess::sdk

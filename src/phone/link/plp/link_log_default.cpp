// Without Windows the link logs nowhere until a listener sets its sinks.

#include "phone/link/plp/link_log.h"

namespace plp {
LogSinks defaultLogSinks() { return {}; }
}  // namespace plp

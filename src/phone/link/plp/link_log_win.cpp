// On Windows the link writes to the module log of KX9Utils.

#include "contracts/kx9utils.h"
#include "phone/link/plp/link_log.h"

namespace plp {
namespace {

void writeLine(int level, const char* text) { FWNLog_Printf(level, "%s", text); }

void writeHex(int level, std::span<const std::uint8_t> bytes, const char* title) {
  FWNLog_WriteHex(level, const_cast<unsigned char*>(bytes.data()), static_cast<long>(bytes.size()),
                  const_cast<char*>(title));
}

void writeSourceLine(int level, const char* text, const char* source, int line) {
  FWNLogWriteString(level, text, source, line);
}

}  // namespace

LogSinks defaultLogSinks() { return {writeLine, writeHex, writeSourceLine}; }

}  // namespace plp

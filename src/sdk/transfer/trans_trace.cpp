// The translation's trace lines in the session log, and the optional record chooser.

#include <cstring>
#include <string>
#include <string_view>

#include "base/bounded_text.h"
#include "base/proc_address.h"
#include "sdk/support/files.h"
#include "sdk/transfer/cjx_field.h"
#include "sdk/transfer/cjx_trans.h"
#include "sdk/transfer/trans_support.h"
#include "sdk/transfer/transfer_status.h"

using namespace tess::sdk::transfer;

namespace {

constexpr std::size_t kMostTraceText = 200;
constexpr std::size_t kShortValue = 2;
constexpr char kChooserLibrary[] = "jxchoose.dll";
constexpr char kChooserEntry[] = "ChooseRecords";
using ChooseRecords = JXStatus(__stdcall*)(JXEnvContext*);

bool tracing(const JXEnvContext* ctx) { return (ctx->optionFlags & kJxOptionRecordTrace) != 0; }

}  // namespace

void CJXTrans::TraceLine(JXEnvContext* ctx, const char* text) {
  HANDLE log = ctx->sessionLogFile;
  if (!tracing(ctx) || !log || log == INVALID_HANDLE_VALUE) return;
  std::string line(std::string_view(text ? text : "").substr(0, kMostTraceText));
  line += "\r\n";
  JXFileWriteText(line.c_str(), &log);
}

void CJXTrans::TraceLines(JXEnvContext* ctx, const char* first, const char* second) {
  TraceLine(ctx, first);
  TraceLine(ctx, second);
}

void CJXTrans::FormatFieldTrace(JXEnvContext* ctx, char* out, const CJXField* field, const char* value) {
  std::span<char> line(out, kMostTraceText + 1);
  line[0] = '\0';
  if (!tracing(ctx) || !field) return;
  if (field->type[0] == kJxTypeBinary) {
    tess::formatText(line, "[%s:%s] [Binary]", field->name, field->externalName);
    return;
  }
  std::string shown(value ? value : "");
  if (ctx->moreFlags & kJxMoreCutTraceValues) {
    if (shown.size() != kShortValue) shown = shown.substr(0, kShortValue) + "...";
  } else {
    const std::size_t frame = std::strlen(field->name) + std::strlen(field->externalName) + 8;
    if (frame + shown.size() >= kMostTraceText) {
      const std::size_t room = frame < 196 ? 196 - frame : 0;
      shown = shown.substr(0, room) + "...";
    }
  }
  tess::formatText(line, "[%s:%s] [%s]", field->name, field->externalName, shown.c_str());
}

void CJXTrans::TraceField(JXEnvContext* ctx, const CJXField* field, const char* value) {
  if (!tracing(ctx)) return;
  char line[kMostTraceText + 1];
  FormatFieldTrace(ctx, line, field, value);
  TraceLine(ctx, line);
}

JXStatus CJXTrans::RunRecordChooser(JXEnvContext* ctx) {
  std::string path(tess::fixedText(ctx->engineDir));
  if (!path.empty() && path.back() != '\\') path += '\\';
  path += kChooserLibrary;
  HMODULE library = ::LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!library) {
    JXUTErrSL(kSource, __LINE__, path.c_str(), static_cast<long>(::GetLastError()), 0);
    return 1;
  }
  const auto choose = tess::procAddress<ChooseRecords>(library, kChooserEntry);
  JXStatus result = kJxCannotComplete;
  if (choose)
    result = choose(ctx);
  else
    JXUTErrS(kSource, __LINE__, kChooserEntry, kJxCannotComplete);
  ::FreeLibrary(library);
  return result;
}

// The session log: numbered texts of the engine's message module appended to the file that the
// engine opened, the retry prompt when a write fails, and the listing of the run's field map.
#include <windows.h>

#include <string>

#include "base/bounded_text.h"
#include "sdk/driver/jx_driver.h"
#include "sdk/repeat/map_side.h"
#include "sdk/support/messages.h"

namespace {

// Turns numbered messages into log lines and writes them through a file handle that the caller
// supplies. lineOf builds the line, JXLogWriteMsg writes it once and reports a failure, and
// JXLogAppend repeats that for the session log until it succeeds or the user gives up.
// JXLogFieldMap calls JXLogWriteMsg directly, so a failed write ends its listing without a prompt.
// Nothing here opens, positions or closes the file.
constexpr char kSource[] = "APPEND";
constexpr int kLineSize = 200;
constexpr int kCutMark = 4530;
constexpr int kMissingText = 4054;
constexpr std::size_t kMissingWithText = 180;
constexpr std::size_t kMissingWithSecond = 199;
constexpr int kRetryText = 4581;
constexpr int kRetryCaption = 4582;
constexpr int kMapHeading = 4555;
constexpr int kMapLine = 4554;
constexpr std::size_t kNameColumn = 31;
constexpr char kNoDiskSpace[] = "Insufficient disk space to proceed.";

// A missing message gives an empty string, which the callers test to choose their own wording; a
// truncated one is returned as far as it was loaded.
std::string loaded(HMODULE module, int number, std::initializer_list<const char*> arguments = {}) {
  char text[kLineSize] = {};
  if (JXLoadMsg(&module, number, text, kLineSize, arguments) == kJxMsgNotFound) return {};
  return text;
}

// The line of message `number`, cut to 200 bytes with the cut mark at its end, or, when the
// module lacks the message, the missing-message text with the number and the texts.
std::string lineOf(HMODULE module, int number, const char* text, const char* second) {
  char line[kLineSize] = {};
  const JXStatus status = JXLoadMsg(&module, number, line, kLineSize, {text, second});
  if (status == kJxMsgTruncated) {
    const std::string mark = loaded(module, kCutMark);
    std::string out(line);
    // The mark overwrites the tail, so the length stays the same: a line of 199 characters with a
    // mark of 5 keeps its first 194. A mark as long as the line or longer is left out.
    if (mark.size() < out.size()) out.replace(out.size() - mark.size(), mark.size(), mark);
    return out;
  }
  if (status != kJxMsgNotFound) return line;
  const std::string number10 = std::to_string(number);
  std::string out = loaded(module, kMissingText, {number10.c_str()});
  if (out.empty()) out = "Message " + number10;
  // The first cut at 180 reserves room for the second text: even after a very long first one, 19
  // characters remain, which are the "; " and 17 characters of `second`.
  if (text) out = (out + "; " + text).substr(0, kMissingWithText);
  if (second) out = (out + "; " + second).substr(0, kMissingWithSecond);
  return out + "\r\n";
}

// `text` padded with `fill` to `width` characters.
std::string padded(std::string text, std::size_t width, char fill) {
  if (text.size() < width) text.append(width - text.size(), fill);
  return text;
}

}  // namespace

JXStatus JXLogWriteMsg(HANDLE file, HMODULE module, int number, const char* text, const char* second) {
  // Having no log file counts as success, so callers need not test for one.
  if (!file || file == INVALID_HANDLE_VALUE) return kJxOk;
  const std::string line = lineOf(module, number, text, second);
  DWORD written = 0;
  const BOOL ok = ::WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  // A short write counts as a failure too, as WriteFile can report success with fewer bytes
  // written.
  return ok && written == line.size() ? kJxOk : kJxCannotAppendLog;
}

JXStatus JXLogAppend(JXEnvContext* context, HMODULE module, int number, const char* text,
                     const char* second) {
  for (;;) {
    const JXStatus written = JXLogWriteMsg(context->sessionLogFile, module, number, text, second);
    if (written != kJxCannotAppendLog) return written;
    // Nobody can answer a prompt in an unattended run, so the failure is reported at once and the
    // loop ends.
    if (context->optionFlags & kJxOptionUnattended) return JXUTErr(kSource, __LINE__, written, kJxDiskFull);
    const std::string path(tess::fixedText(context->sessionLogPath));
    if (JXRetryBox(module, context->engineWindow, kRetryText, kRetryCaption, path.c_str()) != IDRETRY)
      return kJxCancelled;
  }
}

// Returns the answer of MessageBoxA. JXLogAppend goes on with IDRETRY alone, so a message box that
// could not be shown, which returns 0, ends in a cancel as well. The built-in wording replaces a
// missing message where a path was given.
int JXRetryBox(HMODULE module, HWND owner, int textNumber, int captionNumber, const char* path) {
  std::string text;
  if (path && *path) {
    text = loaded(module, textNumber, {path});
    if (text.empty()) text = kNoDiskSpace;
  } else {
    text = loaded(module, textNumber);
  }
  const std::string caption = loaded(module, captionNumber);
  return ::MessageBoxA(owner, text.c_str(), caption.c_str(), MB_RETRYCANCEL | MB_ICONEXCLAMATION);
}

void JXLogHook(JXEnvContext*, const char*) {}

JXStatus JXLogFieldMap(JXEnvContext* context, HANDLE file) {
  if (!file) return kJxOk;
  const HMODULE module = context->messageModule;
  if (JXLogWriteMsg(file, module, kMapHeading, nullptr, nullptr) != kJxOk)
    return JXUTErr(kSource, __LINE__, kMapHeading, kJxCannotAppendLog);
  const auto source = tess::sdk::mapSide(context->map, true);
  const auto target = tess::sdk::mapSide(context->map, false);
  if (source.empty()) return kJxOk;
  const bool exporting = context->callKind == 1;
  // The left column lists the source entries, so its title is firstAppName in an export and
  // secondAppName otherwise.
  const std::string first(tess::fixedText(exporting ? context->firstAppName : context->secondAppName));
  const std::string second(tess::fixedText(exporting ? context->secondAppName : context->firstAppName));
  const std::string titles = padded(first, kNameColumn, ' ') + "  ";
  if (JXLogWriteMsg(file, module, kMapLine, titles.c_str(), second.c_str()) != kJxOk)
    return JXUTErr(kSource, __LINE__, kMapLine, kJxCannotAppendLog);
  for (const JXFieldMapEntry& e : source) {
    const std::int16_t mapped = e.mapped;
    if ((e.flags & kJxFieldInternal) || mapped == -1 || mapped == kJxNotToBeMapped) continue;
    // `mapped` is an index into the target entries, so it is checked against their number before
    // it is followed; a line with a bad index is left out.
    if (mapped < 0 || static_cast<std::size_t>(mapped) >= target.size()) continue;
    // Gives the same width as the titles, 31 + 2: the label "City" becomes "City " with 26 dashes
    // and then two more, 33 characters in all. A longer label is not cut and pushes the second
    // column to the right.
    const std::string from = padded(std::string(tess::fixedText(e.label)) + " ", kNameColumn, '-') + "--";
    const std::string to(tess::fixedText(target[static_cast<std::size_t>(mapped)].label));
    if (JXLogWriteMsg(file, module, kMapLine, from.c_str(), to.c_str()) != kJxOk)
      return JXUTErr(kSource, __LINE__, kMapLine, kJxCannotAppendLog);
  }
  return kJxOk;
}

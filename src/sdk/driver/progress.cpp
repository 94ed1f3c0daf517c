// Progress reports and the engine's turn between steps: through the engine's progress function
// when the context has one, else straight to the engine's progress windows.
#include <windows.h>

#include <string>

#include "base/bounded_text.h"
#include "sdk/driver/jx_driver.h"

namespace {

constexpr int kWriteStartText = 4537;
constexpr int kReadStartText = 4538;
constexpr std::int16_t kContextVersionCancel = 27;
constexpr int kTextSize = 256;

JXStatus report(JXEnvContext* context, std::int32_t code, std::int32_t a, std::int32_t b) {
  const JXProgressCallback progress = context->progress;
  return progress ? progress(code, a, b) : kJxOk;
}

void toMeter(JXEnvContext* context, UINT message, LPARAM value) {
  const HWND meter = context->progressMeter;
  if (meter) ::SendMessageA(meter, message, 0, value);
}

void setRange(JXEnvContext* context, std::int32_t range) {
  context->meterRange = range;
  toMeter(context, kJxMeterSetRange, range);
}

void setText(JXEnvContext* context, const char* text) {
  const HWND dialog = context->progressDialog;
  if (dialog) ::SetDlgItemTextA(dialog, kJxProgressTextControl, text);
}

// The plug-in's own text `number` with the two application names in place of %s. A missing
// text leaves the progress text empty.
std::string ownText(const JXEnvContext& context, int number) {
  char pattern[kTextSize] = {};
  HMODULE self = nullptr;
  ::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&ownText), &self);
  if (!self || ::LoadStringA(self, static_cast<UINT>(number), pattern, kTextSize) <= 0) return {};
  std::string out;
  const std::string names[] = {std::string(tess::fixedText(context.firstAppName)),
                               std::string(tess::fixedText(context.progressText))};
  std::size_t next = 0;
  for (const char* c = pattern; *c; ++c) {
    if (c[0] == '%' && c[1] == 's') {
      if (next < 2) out += names[next++];
      ++c;
    } else {
      out += *c;
    }
  }
  return out;
}

// The transfer mode as the engine reads it: a signed byte.
std::int32_t signedMode(const JXEnvContext& context) {
  return static_cast<std::int8_t>(context.transferMode);
}

std::int32_t dialogWord(const JXEnvContext& context) {
  return static_cast<std::int32_t>(
      reinterpret_cast<std::intptr_t>(static_cast<HWND>(context.progressDialog)));
}

}  // namespace

JXStatus JXYield(JXEnvContext* context) {
  if (context->version >= kContextVersionCancel && context->cancel != 0) return kJxCancelled;
  const JXStatus polled = report(context, kJxProgressPoll, 0, 0);
  if (polled == kJxCancelled) return kJxCancelled;

  const HWND dialog = context->progressDialog;
  const HWND engine = context->engineWindow;
  const bool engineIsDialog =
      (context->runFlags & kJxRunEngineWindowIsDialog) && engine && ::IsWindow(engine);
  MSG message;
  while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    const bool toDialog = dialog && (message.hwnd == dialog || ::IsChild(dialog, message.hwnd));
    if (message.message == WM_COMMAND && LOWORD(message.wParam) == IDCANCEL && toDialog) return kJxCancelled;
    if (engineIsDialog && ::IsDialogMessageA(engine, &message)) continue;
    if (dialog && ::IsWindow(dialog) && ::IsDialogMessageA(dialog, &message)) continue;
    ::TranslateMessage(&message);
    ::DispatchMessageA(&message);
  }
  return polled;
}

void JXNotifyStart(JXEnvContext* context) { report(context, kJxProgressStart, 0, 0); }

void JXNotifyRecord(JXEnvContext* context) {
  if (context->progress)
    report(context, kJxProgressRecord, context->progressCounter,
           static_cast<std::int32_t>(context->expectedRecords));
  else
    toMeter(context, kJxMeterStep, 0);
}

void JXNotifyStep(JXEnvContext* context) {
  if (context->progress)
    report(context, kJxProgressStep, 0, 0);
  else
    toMeter(context, kJxMeterStep, 0);
}

void JXNotifyDone(JXEnvContext* context) {
  if (context->progress)
    report(context, kJxProgressDone, 0, 0);
  else
    toMeter(context, kJxMeterSetRange, context->meterRange);
}

void JXNotifyFinish(JXEnvContext* context) {
  report(context, kJxProgressFinish, context->recordsProcessed,
         static_cast<std::int32_t>(context->expectedRecords));
}

void JXNotifyReadStart(JXEnvContext* context, std::uint32_t expected) {
  if (context->progress) {
    report(context, kJxProgressTransferStart, dialogWord(*context), signedMode(*context));
    report(context, kJxProgressReadStart, context->recordsProcessed, static_cast<std::int32_t>(expected));
    return;
  }
  setRange(context, static_cast<std::int32_t>(expected * 2));
  setText(context, ownText(*context, kReadStartText).c_str());
}

void JXNotifyWriteStart(JXEnvContext* context, std::uint32_t expected) {
  if (context->progress) {
    report(context, kJxProgressTransferStart, dialogWord(*context), signedMode(*context));
    report(context, kJxProgressWriteStart, context->recordsProcessed, static_cast<std::int32_t>(expected));
    return;
  }
  toMeter(context, kJxMeterStep, context->meterRange - static_cast<std::int32_t>(expected));
  setText(context, ownText(*context, kWriteStartText).c_str());
}

void JXNotifyCount(JXEnvContext* context, std::uint32_t expected) {
  context->expectedRecords = expected;
  report(context, kJxProgressCount, context->recordsProcessed, static_cast<std::int32_t>(expected));
}

void JXNotifyText(JXEnvContext* context, const char* text, std::int32_t value) {
  if (context->progress) {
    report(context, kJxProgressText, 0, value);
    return;
  }
  toMeter(context, kJxMeterSetRange, value);
  setText(context, text ? text : "");
}

// The first-time set-up of an export or an import, and the resources a run holds: the field
// value buffer, the intermediate file and its record buffer, the translator handle.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "base/bounded_text.h"
#include "sdk/driver/driver_steps.h"
#include "sdk/driver/jx_driver.h"
#include "sdk/fields/field_map.h"
#include "sdk/fields/field_values.h"
#include "sdk/support/context_format.h"
#include "sdk/support/dates.h"
#include "sdk/support/memory.h"
#include "sdk/support/messages.h"

namespace tess::sdk {
namespace {

// Prepares the context for one export or import and looks after the resources that the run keeps
// there. setUpRun resets the counters, clears the translator state, installs the display format
// and creates the value holder and, where the transfer mode asks for it, the intermediate file
// handle. The two character buffers are allocated on demand, and pointer, memory handle and size
// are stored together in the context, which is the state that these functions share. The release
// functions clear those members again, so that a later allocation starts afresh.
constexpr char kEnvironmentProperty[] = "JXTR_ENV_PROP";
constexpr std::uint32_t kValueBufHolderSize = 24;
constexpr std::int32_t kValueBufStep = 512;
constexpr std::int32_t kValueBufMaximum = 32001;

// The display format of the Windows settings.
JXDateTimeFormat windowsFormat() {
  JXDateTimeFormat f{};
  JXTimeFormatInit(&f, kJxClockFromWindows, 0, 0, nullptr, nullptr);
  JXDateFormatInit(&f, nullptr, 0);
  return f;
}

// The holder enters the context after JXVarBufInit has succeeded, so this function never publishes
// a half-made one. A second call finds it and returns at once.
JXStatus setUpValueBuf(JXEnvContext* context) {
  if (context->valueBuf) return kJxOk;
  HGLOBAL memory = nullptr;
  auto* holder = static_cast<JXVarBuf*>(JXMemAlloc(kValueBufHolderSize, &memory));
  if (!holder || JXVarBufInit(holder, 0, kValueBufStep, kValueBufMaximum) != kJxOk) {
    // The allocation can succeed while the initialisation fails; nothing in the context refers to
    // the holder yet, so it has to be given back here.
    if (holder) JXMemFree(memory, holder);
    return kJxNoMemory;
  }
  context->valueBufMemory = memory;
  context->valueBuf = holder;
  return kJxOk;
}

}  // namespace

JXStatus setUpRun(JXEnvContext* context, bool exporting) {
  const char* source = exporting ? kExportSource : kImportSource;
  JXMemInitLogging();  // the option folder is known from here on
  JXMemSetOwner(
      std::string(fixedText(exporting ? context->exportingAppShortName : context->importingAppShortName))
          .c_str());
  JXNotifyStart(context);
  char text[kKeyTextSize] = {};
  // JXLoadMsg takes the module handle by address, so it works on a local and messageModule stays
  // as it is.
  HMODULE messages = context->messageModule;
  JXLoadMsg(&messages, kSetUpText, text, sizeof text);
  JXLogHook(context, text);

  if (exporting) {
    context->earliestDate = 0;
    context->latestDate = 0;
  } else {
    context->importChanges = 0;
    context->importSetUp = 1;
  }
  context->recordsProcessed = 0;
  context->progressCounter = 0;
  context->translator = nullptr;
  std::memset(&context->callbacks, 0, sizeof context->callbacks);  // the create function fills it
  copyText(context->lineBreak, "\r\n");

  setContextFormat(*context, windowsFormat());
  // Must follow the reset above: an appointment export with the cut-off on replaces the 0 by the
  // cut-off day, while latestDate stays 0.
  if (exporting && context->category == kCategoryAppointments && context->cutOffSwitch == kCutOffOn)
    context->earliestDate = context->cutOffDay;

  const HWND engine = context->engineWindow;
  if (engine) {
    // The property stores this number itself in the place of a handle; removeEnvironmentProperty
    // takes it off the same window.
    const std::intptr_t value = context->windowPropertyValue;
    ::SetPropA(engine, kEnvironmentProperty, reinterpret_cast<HANDLE>(value));
  }
  if (setUpValueBuf(context) != kJxOk) return JXUTErr(source, __LINE__, kJxNoMemory, kJxNoMemory);
  if (context->transferMode == kJxTransferIntermediate && !context->intermediateFile) {
    // The context holds a raw pointer, so ownership is released to it here and taken back in
    // closeIntermediateFile. The handle comes from new and not from JXMemAlloc, hence the null
    // memory handle below.
    context->intermediateFile = std::make_unique<JXIFHandle>().release();
    context->intermediateFileMemory = nullptr;
  }
  return kJxOk;
}

void removeEnvironmentProperty(JXEnvContext* context) {
  const HWND engine = context->engineWindow;
  if (engine) ::RemovePropA(engine, kEnvironmentProperty);
}

JXStatus allocateValueBuffer(JXEnvContext* context) {
  // The size is kept in a signed 16-bit member and read back as unsigned, so that sizes above
  // 32767 compare rightly: 40000 would be stored as -25536 and read as 40000 again. A smaller
  // buffer is released and replaced, and its contents are lost.
  if (context->valueBuffer && static_cast<std::uint16_t>(context->valueBufferSize) >= kValueBufferSize)
    return kJxOk;
  freeValueBuffer(context);
  HGLOBAL memory = nullptr;
  auto* buffer = static_cast<char*>(JXMemAlloc(kValueBufferSize, &memory));
  if (!buffer) return kJxNoMemory;
  context->valueBufferMemory = memory;
  context->valueBuffer = buffer;
  context->valueBufferSize = static_cast<std::int16_t>(kValueBufferSize);
  return kJxOk;
}

void freeValueBuffer(JXEnvContext* context) {
  JXMemFree(context->valueBufferMemory, context->valueBuffer);
  context->valueBufferMemory = nullptr;
  context->valueBuffer = nullptr;
  context->valueBufferSize = 0;
}

void dropOpenedSource(JXEnvContext* context) {
  JXFreeFieldMap(context);
  freeValueBuffer(context);
}

JXIFHandle* intermediateFile(JXEnvContext* context) {
  return static_cast<JXIFHandle*>(context->intermediateFile);
}

JXStatus allocateRecordBuffer(JXEnvContext* context) {
  if (context->recordBuffer) return kJxOk;
  HGLOBAL memory = nullptr;
  auto* buffer = static_cast<char*>(JXMemAlloc(kJxRecordBufferStep, &memory));
  if (!buffer) return kJxNoMemory;
  context->recordBufferMemory = memory;
  context->recordBuffer = buffer;
  context->recordBufferSize = static_cast<std::uint16_t>(kJxRecordBufferStep);
  return kJxOk;
}

// Closes the file as well as the table, and the table first, because JXIFCloseTable needs the file
// handle. The handle object itself stays allocated in the context until closeIntermediateFile
// deletes it.
void closeIntermediateTable(JXEnvContext* context) {
  JXIFHandle* file = intermediateFile(context);
  if (file) {
    auto* table = static_cast<JXIFTable*>(context->intermediateTable);
    if (table) JXIFCloseTable(file, table);
    JXIFClose(file);
  }
  context->intermediateTable = nullptr;
}

void closeIntermediateFile(JXEnvContext* context) {
  closeIntermediateTable(context);
  // Takes ownership back from the context; the handle object is deleted when the function returns,
  // by which time the member is already null.
  const std::unique_ptr<JXIFHandle> owned(intermediateFile(context));
  context->intermediateFile = nullptr;
  JXMemFree(context->recordBufferMemory, context->recordBuffer);
  context->recordBufferMemory = nullptr;
  context->recordBuffer = nullptr;
  context->recordBufferSize = 0;
}

// A missing list or an index outside it gives an empty string, which readKeyText takes as a reason
// to leave the key alone.
std::string fieldListName(const JXEnvContext& context, std::int16_t index) {
  const JXContextField* list = context.fieldList;
  if (!list || index < 0 || index >= context.fieldListCount) return {};
  return std::string(fixedText(list[index].name));
}

char fieldType(JXEnvContext* context, const std::string& name) {
  const JXFieldMapEntry* entry = fieldEntry(context, name.c_str(), 0);
  return entry ? entry->type : '\0';
}

// Fills recordKey while it is still empty, so a key that is already there wins. A truncated value
// is accepted as a key; other failures leave the key empty.
void readKeyText(JXEnvContext* context, std::int16_t keyField) {
  if (context->recordKey[0] != '\0') return;
  const std::string name = fieldListName(*context, keyField);
  if (name.empty()) return;
  char key[kKeyTextSize] = {};
  std::int32_t size = sizeof key;
  const JXStatus read = JXFldGetValue(context, name.c_str(), key, &size);
  if (read != kJxOk && read != kJxValueTruncated) return;
  // The returned size is limited to the array before it is used: a negative one gives an empty
  // key, and one of kKeyTextSize or more gives kKeyTextSize - 1 characters.
  copyText(context->recordKey,
           std::string_view(key, static_cast<std::size_t>(std::clamp(size, 0, kKeyTextSize - 1))));
}

}  // namespace tess::sdk

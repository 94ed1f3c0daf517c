// Global memory blocks and the growable buffer. With HeapLogging set in the option file every
// allocation, free and reallocation writes one plain trace line.
#include "sdk/support/memory.h"

#include <algorithm>
#include <string>

#include "base/bounded_text.h"
#include "base/lazy.h"
#include "sdk/support/error_log.h"
#include "sdk/support/option_file.h"

namespace {

constexpr std::size_t kOwnerLength = 9;

struct HeapLog {
  bool read = false;
  bool on = false;
  std::string owner = "[Unknown]";
};

tess::Lazy<HeapLog> g_heapLog;

HeapLog& heapLog() { return g_heapLog.get(); }

// One heap-log line: owner, operation, the new handle and pointer, then what applies of the
// old handle, the old pointer and the size.
void logOperation(const char* operation, HGLOBAL handle, const void* pointer, const HGLOBAL* oldHandle,
                  const void* const* oldPointer, const std::uint32_t* size) {
  if (!heapLog().on) return;
  const std::string old =
      oldHandle ? tess::formatString("%8lx",
                                     static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(*oldHandle)))
                : std::string(8, ' ');
  const std::string oldPtr = oldPointer ? tess::formatString("%p", *oldPointer) : std::string();
  const std::string length =
      size ? tess::formatString("%8lu", static_cast<unsigned long>(*size)) : std::string();
  JXUTTrace00(tess::formatString("%-11s %s %8lx  %p   %s  %s  %s", heapLog().owner.c_str(), operation,
                                 static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(handle)),
                                 pointer, old.c_str(), oldPtr.c_str(), length.c_str())
                  .c_str());
}

void unlockAll(HGLOBAL memory) {
  // GlobalUnlock returns zero once the lock count reaches zero.
  for (int guard = 0; guard < 256 && ::GlobalUnlock(memory); ++guard) {
  }
}

}  // namespace

void JXMemInitLogging() {
  auto& log = heapLog();
  if (log.read) return;
  log.read = true;
  log.on = tess::sdk::readSwitch("HeapLogging", 0) != 0;
}

void JXMemSetOwner(const char* name) {
  auto& log = heapLog();
  const std::string tag = tess::formatString("[%.9s]", name ? name : "");
  if (tag == log.owner) return;
  log.owner = tag;
  if (!log.on) return;
  SYSTEMTIME t;
  ::GetLocalTime(&t);
  const std::string time = tess::formatString("%02u:%02u:%02u", t.wHour, t.wMinute, t.wSecond);
  const std::string date = tess::formatString("%02u/%02u/%04u", t.wMonth, t.wDay, t.wYear);
  JXUTTrace00(
      tess::formatString("\r\n****** Logging memory for %s  %s %s\r\n\r\n%-11s         NewHandle  NewPtr   "
                         "OldHandle   OldPtr        Size\r\n",
                         tag.c_str(), time.c_str(), date.c_str(), "")
          .c_str());
}

void* JXMemAlloc(std::uint32_t size, HGLOBAL* memory) {
  *memory = nullptr;
  if (size == 0) return nullptr;
  HGLOBAL handle = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
  void* pointer = handle ? ::GlobalLock(handle) : nullptr;
  if (handle && !pointer) {
    ::GlobalFree(handle);
    handle = nullptr;
  }
  *memory = handle;
  logOperation("Alloc  ", handle, pointer, nullptr, nullptr, &size);
  return pointer;
}

void JXMemFree(HGLOBAL memory, void* pointer) {
  if (!memory) return;
  logOperation("Free   ", memory, pointer, nullptr, nullptr, nullptr);
  unlockAll(memory);
  ::GlobalFree(memory);
}

void* JXMemReAlloc(std::uint32_t size, HGLOBAL* memory, void* old) {
  const HGLOBAL oldHandle = *memory;
  if (!oldHandle) return JXMemAlloc(size, memory);
  unlockAll(oldHandle);
  HGLOBAL handle = size ? ::GlobalReAlloc(oldHandle, size, GMEM_MOVEABLE | GMEM_ZEROINIT) : nullptr;
  void* pointer = handle ? ::GlobalLock(handle) : nullptr;
  if (!pointer) {
    ::GlobalFree(handle ? handle : oldHandle);
    *memory = nullptr;
    logOperation("ReAlloc", nullptr, nullptr, &oldHandle, &old, &size);
    return nullptr;
  }
  *memory = handle;
  logOperation("ReAlloc", handle, pointer, &oldHandle, &old, &size);
  return pointer;
}

JXStatus JXVarBufInit(JXVarBuf* buffer, std::int32_t initial, std::int32_t step, std::int32_t maximum) {
  if (maximum < step) return kJxBufMaxBelowStep;
  buffer->data = nullptr;
  buffer->memory = nullptr;
  buffer->size = 0;
  buffer->maximum = maximum;
  buffer->step = step;
  if (initial == 0) return kJxOk;
  buffer->step = 0;
  const JXStatus grown = JXVarBufGrow(buffer, initial);
  buffer->step = step;
  return grown;
}

JXStatus JXVarBufGrow(JXVarBuf* buffer, std::int32_t needed) {
  if (!buffer->data) {
    const std::int32_t size = std::max(buffer->step, needed);
    buffer->data = JXMemAlloc(static_cast<std::uint32_t>(std::max(size, 0)), &buffer->memory);
    if (!buffer->data) return kJxBufNoMemory;
    buffer->size = size;
    return kJxOk;
  }
  if (buffer->size >= needed) return kJxOk;
  const std::int32_t size = std::min(std::max(buffer->size + buffer->step, needed), buffer->maximum);
  if (size > buffer->size) {
    buffer->data = JXMemReAlloc(static_cast<std::uint32_t>(size), &buffer->memory, buffer->data);
    if (!buffer->data) {
      buffer->size = 0;
      return kJxBufNoMemory;
    }
    buffer->size = size;
  }
  return needed > buffer->maximum ? kJxBufOverMaximum : kJxOk;
}

void JXVarBufFree(JXVarBuf* buffer) {
  JXMemFree(buffer->memory, buffer->data);
  buffer->data = nullptr;
  buffer->memory = nullptr;
  buffer->size = 0;
}

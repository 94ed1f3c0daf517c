// Movable global memory with optional heap logging, and JXVarBuf, the growable buffer.
#pragma once

#include <windows.h>

#include <cstdint>

#include "contracts/jx_status.h"

// A growable buffer: 20 bytes in the 32-bit build.
struct JXVarBuf {
  void* data;
  HGLOBAL memory;
  std::int32_t size;     // allocated
  std::int32_t maximum;  // the most that later growth allocates
  std::int32_t step;
};
#if !defined(_WIN64)
static_assert(sizeof(JXVarBuf) == 20);
#endif

// Every allocation returns both the handle and the locked pointer; every free takes both.
void* JXMemAlloc(std::uint32_t size, HGLOBAL* memory);
void JXMemFree(HGLOBAL memory, void* pointer);
// On failure the old block is freed and the handle cleared.
void* JXMemReAlloc(std::uint32_t size, HGLOBAL* memory, void* old);
void JXMemSetOwner(const char* name);  // the heap log's owner tag, at most 9 characters
void JXMemInitLogging();

JXStatus JXVarBufInit(JXVarBuf* buffer, std::int32_t initial, std::int32_t step, std::int32_t maximum);
JXStatus JXVarBufGrow(JXVarBuf* buffer, std::int32_t needed);
void JXVarBufFree(JXVarBuf* buffer);

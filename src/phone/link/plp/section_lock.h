// Holds a critical section for the life of a scope.
// (base/handles.h has the same guard but does not compile yet; this goes when it does.)
#pragma once

#include <windows.h>

class SectionLock {
 public:
  explicit SectionLock(CRITICAL_SECTION& section) : section_(section) { EnterCriticalSection(&section_); }
  ~SectionLock() { LeaveCriticalSection(&section_); }
  SectionLock(const SectionLock&) = delete;
  SectionLock& operator=(const SectionLock&) = delete;

 private:
  CRITICAL_SECTION& section_;
};

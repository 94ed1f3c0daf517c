// Files and paths: opening and writing, existence and copies, folder clean-up, path building
// and splitting.
#pragma once

#include <windows.h>

#include <cstdint>

#include "contracts/jx_status.h"

// Where a failed file operation keeps the system's error number.
struct JXFileStatus {
  std::int32_t status;
  DWORD systemError;
};

enum JXFileMode : int {
  kJxFileRead = 1,       // an existing file
  kJxFileCreate = 2,     // created or emptied for writing
  kJxFileAppend = 3,     // opened or created for writing, at its end
  kJxFileReadWrite = 4,  // an existing file
};

inline constexpr int kJxMaxPath = 260;

int JXFileOpen(const char* path, int mode, JXFileStatus* status, HANDLE* file, const char* source, int line);
void JXFileClose(HANDLE* file, const char* source, int line);
int JXFileWriteText(const char* text, HANDLE* file);  // 0, or -1 when not every byte was written
int JXFileExists(const char* path);
JXStatus JXUT_CopyFile(const char* source, const char* target);
JXStatus JXRemoveDir(const char* directory, const char* pattern, bool removeDirectory);
// Joins the non-empty parts into `buffer` (kJxMaxPath bytes) within 259 characters.
void JXMakePath(char* buffer, const char* drive, const char* directory, const char* name,
                const char* extension);
// Any output may be null; each output holds at least 256 bytes (the drive 3).
void JXSplitPath(const char* path, char* drive, char* directory, char* name, char* extension);

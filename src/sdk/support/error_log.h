// The error and trace log of the translator SDK, OtTrace.log, with size rotation into numbered
// backups. The reporting functions of contracts/jx_status.h write through a table of entries that
// the optional logging library OtSSLog.dll replaces export by export when it is present.
#pragma once

#include <windows.h>

#include <string>

#include "contracts/jx_status.h"

// Rotates `path` into backups PATH.bk0 (newest) to PATH.bk<count-1>; 0 or -1.
int JXUTMusicalBackups(const char* path, int count);
// Deletes the log, keeping the configured number of backups; 0 or -1.
int JXUTErrorLogDelete();

void JXUTSetLogFileName(const char* name);  // keeps the log's folder
void JXUTSetLogFilePath(const char* path);
const char* JXUTGetLogFilePath();
int JXUTBackupLogFile();
void JXUTSetProfileID(const char* id);
const char* JXUTGetProfileID();

// Opens the log for appending, rotating it first when it has reached its size limit. The caller
// closes the handle after writing one line.
JXStatus OpenErrorLog(HANDLE* file);

namespace tess::sdk {

// The pause between attempts to open a log that another process holds (50 ms in use).
void setLogOpenRetryDelay(DWORD milliseconds);

}  // namespace tess::sdk

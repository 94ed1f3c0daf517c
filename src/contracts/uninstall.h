// Uninstall.dll: called by the product's uninstall step before it removes the installed files.
// Both exports are stdcall, take three 32-bit arguments that they ignore, and return 0.
#pragma once

#include <windows.h>

using UninstEntryFn = LONG(WINAPI*)(DWORD, DWORD, DWORD);
inline constexpr const char kUninstInitializeExport[] = "UninstInitialize";
inline constexpr const char kUninstUnInitializeExport[] = "UninstUnInitialize";

// Where the uninstaller finds the installation folder: this App Paths key, value "Path".
inline constexpr const char kAppPathsKey[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\TV4Korvane.exe";
inline constexpr const char kAppPathsFolderValue[] = "Path";
inline constexpr const wchar_t kAppPathsFolderValueW[] = L"Path";

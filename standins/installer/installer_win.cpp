#include <windows.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>
#include <vector>

#include "base/handles.h"
#include "base/proc_address.h"
#include "base/replace_file.h"
#include "contracts/kx9utils.h"
#include "contracts/uninstall.h"
#include "installer.h"
#include "registration.h"
#include "sample_data.h"
#include "tables_json.h"

namespace fs = std::filesystem;

namespace tess::installer {
namespace {

// What an installation holds, each copied when the source has it.
constexpr std::array kProductFiles = {
    "TV4Korvane.exe", "KX9Utils.dll",  "Linkora.dll",          "Tarnwick.dll",         "KX9DBAccess.dll",
    "FWNApi.dll",     "FWNXlator.dll", "FWNXlatorConnect.dll", "FWNXlatorOptions.dll", "FWNRegDLL.dll",
    "Uninstall.dll",  "orgapi32.dll",  "jxxorg32res.dll",      "jxxorg32.dll",         "jxx_LNts.fil",
    "Notewell.dll",   "jxsync.dll",    "JXTIF32.dll",          "tables.vrb",           "or4_file.jx",
    "orgfil32.jx",    "JXENGMSG.DLL",  "tess-install.exe",
};

// Registered in the order the front end's own registration uses.
constexpr std::array kComponentFiles = {"FWNXlator.dll", "FWNXlatorConnect.dll", "FWNXlatorOptions.dll",
                                        "FWNApi.dll"};

constexpr const char kProgramFile[] = "TV4Korvane.exe";
constexpr const char kInstallerFile[] = "tess-install.exe";
constexpr const char kRegisteredValue[] = "Registered";

fs::path ownFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return fs::path(path).parent_path();
    }
    path.resize(path.size() * 2);
  }
}

// The build carries the engine's table database as readable descriptions, one an application,
// in the order of their ids; the installation makes the database from those that are there.
constexpr const char kTablesFile[] = "tables.vrb";
constexpr std::array kTableDescriptions = {"phone_tables.json", "organizer_tables.json", "notes_tables.json"};

enum class Tables { kMade, kNoDescriptions, kFailed };

Tables writeTableDatabase(const fs::path& source, const fs::path& database, std::ostream& log) {
  standins::TablesModel model;
  bool any = false;
  for (const char* name : kTableDescriptions) {
    std::ifstream in(source / name, std::ios::binary);
    if (!in) continue;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    const auto part = standins::tablesFromJson(text, &error);
    if (!part) {
      log << name << ": " << error << "\n";
      return Tables::kFailed;
    }
    standins::mergeTables(model, *part);
    any = true;
  }
  if (!any) return Tables::kNoDescriptions;
  const auto bytes = standins::buildTables(model);
  if (const auto error = replaceFileWhole(
          database, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))) {
    log << "cannot write " << database.string() << ": " << error.message() << "\n";
    return Tables::kFailed;
  }
  return Tables::kMade;
}

// Copies every product file that the source holds; returns the names copied.
std::optional<std::vector<std::string>> copyProduct(const fs::path& source, const fs::path& target,
                                                    std::ostream& log) {
  std::error_code error;
  fs::create_directories(target, error);
  if (error) {
    log << "cannot create " << target.string() << ": " << error.message() << "\n";
    return std::nullopt;
  }
  std::vector<std::string> copied;
  for (const char* name : kProductFiles) {
    const fs::path from = source / name;
    if (!fs::is_regular_file(from, error)) continue;
    if (fs::equivalent(from, target / name, error)) {
      copied.push_back(name);  // installing into the source folder itself
      continue;
    }
    if (!CopyFileW(from.c_str(), (target / name).c_str(), FALSE)) {
      log << "cannot copy " << name << " (error " << GetLastError() << ")\n";
      return std::nullopt;
    }
    copied.push_back(name);
  }
  if (copied.empty()) {
    log << "no product files in " << source.string() << "\n";
    return std::nullopt;
  }
  if (std::find(copied.begin(), copied.end(), kTablesFile) == copied.end()) {
    const auto tables = writeTableDatabase(source, target / kTablesFile, log);
    if (tables == Tables::kFailed) return std::nullopt;
    if (tables == Tables::kMade) copied.push_back(kTablesFile);
  }
  return copied;
}

bool writeInstalledList(const fs::path& target, const std::vector<std::string>& names) {
  std::ofstream out(target / kInstalledListName, std::ios::binary | std::ios::trunc);
  for (const auto& name : names) out << name << "\n";
  return static_cast<bool>(out.flush());
}

std::vector<std::string> readInstalledList(const fs::path& target) {
  std::vector<std::string> names;
  std::ifstream in(target / kInstalledListName, std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Only plain names of this folder: a damaged list never reaches outside it.
    if (!line.empty() && line.find_first_of("\\/:") == std::string::npos && line != "." && line != "..")
      names.push_back(line);
  }
  return names;
}

LSTATUS setString(HKEY key, const wchar_t* name, const std::wstring& value) {
  return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                        static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

// The App Paths entry: the program's full path as its default value, its folder as "Path".
bool writeAppPaths(const fs::path& target, std::ostream& log) {
  UniqueRegKey key;
  LSTATUS status = RegCreateKeyExA(HKEY_LOCAL_MACHINE, kAppPathsKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                                   key.put(), nullptr);
  if (status == ERROR_SUCCESS) status = setString(key.get(), nullptr, (target / kProgramFile).wstring());
  if (status == ERROR_SUCCESS) status = setString(key.get(), kAppPathsFolderValueW, target.wstring());
  if (status != ERROR_SUCCESS) log << "cannot write the App Paths entry (error " << status << ")\n";
  return status == ERROR_SUCCESS;
}

void setRegistered(bool registered) {
  if (registered) {
    UniqueRegKey key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kConnectionKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, key.put(),
                        nullptr) != ERROR_SUCCESS)
      return;
    const DWORD one = 1;
    RegSetValueExA(key.get(), kRegisteredValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one),
                   sizeof one);
  } else {
    RegDeleteKeyValueA(HKEY_CURRENT_USER, kConnectionKey, kRegisteredValue);
  }
}

bool callComponents(const fs::path& target, Registration what, std::ostream& log) {
  bool all = true;
  for (const char* name : kComponentFiles) {
    const auto result = callRegistrationEntry((target / name).string(), what);
    if (result != kRegistrationDone) {
      log << (what == Registration::kRegister ? "registering " : "unregistering ") << name << " failed with "
          << result << "\n";
      all = false;
    }
  }
  return all;
}

bool registerComponents(const fs::path& target, std::ostream& log) {
  const bool all = callComponents(target, Registration::kRegister, log);
  // The front end registers the components itself at its next start unless this is set.
  setRegistered(all);
  return all;
}

// Calls the product's uninstall step; false when Uninstall.dll or its entries are missing.
bool runUninstallStep(const fs::path& target, std::ostream& log) {
  UniqueModule library(
      LoadLibraryExW((target / "Uninstall.dll").c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
  if (!library) {
    log << "cannot load Uninstall.dll (error " << GetLastError() << ")\n";
    return false;
  }
  const auto initialize = procAddress<UninstEntryFn>(library.get(), kUninstInitializeExport);
  const auto uninitialize = procAddress<UninstEntryFn>(library.get(), kUninstUnInitializeExport);
  if (!initialize || !uninitialize) {
    log << "Uninstall.dll lacks its entries\n";
    return false;
  }
  initialize(0, 0, 0);
  uninitialize(0, 0, 0);
  return true;
}

std::string lowerAscii(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

std::optional<std::string> defaultValue(HKEY root, const std::string& subKey) {
  char buffer[MAX_PATH * 2] = {};
  DWORD size = sizeof buffer - 1;
  if (RegGetValueA(root, subKey.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, buffer, &size) != ERROR_SUCCESS)
    return std::nullopt;
  return std::string(buffer);
}

// The class keys below HKEY_CLASSES_ROOT\CLSID whose in-process server is `path`.
std::vector<std::string> classesServedBy(const fs::path& path) {
  std::vector<std::string> keys;
  UniqueRegKey classes;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, "CLSID", 0, KEY_READ, classes.put()) != ERROR_SUCCESS) return keys;
  const std::string wanted = lowerAscii(path.string());
  char name[MAX_PATH];
  for (DWORD i = 0;; ++i) {
    DWORD length = sizeof name;
    if (RegEnumKeyExA(classes.get(), i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
      break;
    const std::string key = std::string("CLSID\\") + name;
    const auto server = defaultValue(HKEY_CLASSES_ROOT, key + "\\InprocServer32");
    if (server && lowerAscii(*server) == wanted) keys.push_back(key);
  }
  return keys;
}

// A component whose unregistration leaves its class in place marks it "OkToUnInstall" = "1"
// once no product uses it any more; its class and ProgIDs are then removed here. A class still
// marked "0" is in use: it stays, and so does its file. Returns false in that case.
bool releaseClasses(const fs::path& path, std::ostream& log) {
  bool released = true;
  for (const auto& key : classesServedBy(path)) {
    if (defaultValue(HKEY_CLASSES_ROOT, key + "\\OkToUnInstall") == "0") {
      log << "keeping " << path.filename().string() << ": another product still uses it\n";
      released = false;
      continue;
    }
    for (const char* progIdKey : {"\\ProgID", "\\VersionIndependentProgID"})
      if (const auto progId = defaultValue(HKEY_CLASSES_ROOT, key + progIdKey); progId && !progId->empty())
        RegDeleteTreeA(HKEY_CLASSES_ROOT, progId->c_str());
    RegDeleteTreeA(HKEY_CLASSES_ROOT, key.c_str());
  }
  return released;
}

// The folder the App Paths entry names, as the installer wrote it.
std::optional<fs::path> storedFolder() {
  wchar_t buffer[MAX_PATH] = {};
  DWORD size = sizeof buffer - sizeof(wchar_t);
  if (RegGetValueW(HKEY_LOCAL_MACHINE, fs::path(kAppPathsKey).c_str(), kAppPathsFolderValueW, RRF_RT_REG_SZ,
                   nullptr, buffer, &size) != ERROR_SUCCESS)
    return std::nullopt;
  return fs::path(buffer);
}

}  // namespace

std::optional<Options> parseArguments(std::span<const std::string> arguments, std::string& error) {
  Options options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--sample-data") {
      options.sampleData = true;
    } else if (argument == "--uninstall") {
      options.uninstall = true;
    } else if (argument == "--source") {
      if (++i == arguments.size()) {
        error = "--source needs a folder";
        return std::nullopt;
      }
      options.source = arguments[i];
    } else if (argument.starts_with("--")) {
      error = "unknown option " + argument;
      return std::nullopt;
    } else if (!options.target.empty()) {
      error = "more than one installation folder";
      return std::nullopt;
    } else {
      options.target = argument;
    }
  }
  if (options.target.empty()) {
    error = "no installation folder";
    return std::nullopt;
  }
  // The uninstaller refuses a relative folder, so the installer never stores one.
  std::error_code failed;
  options.target = fs::absolute(options.target, failed).lexically_normal();
  if (!failed && options.target.filename().empty() && options.target != options.target.root_path())
    options.target = options.target.parent_path();
  if (failed || options.target == options.target.root_path()) {
    error = "the installation folder must be a folder below a drive's root";
    return std::nullopt;
  }
  if (options.uninstall && (options.sampleData || !options.source.empty())) {
    error = "--uninstall takes only the installation folder";
    return std::nullopt;
  }
  if (options.source.empty()) options.source = ownFolder();
  return options;
}

ExitCode install(const Options& options, std::ostream& log) {
  const auto copied = copyProduct(options.source, options.target, log);
  if (!copied || !writeInstalledList(options.target, *copied)) return kExitCopyFailed;
  if (!writeAppPaths(options.target, log)) return kExitRegistryFailed;
  if (!registerComponents(options.target, log)) return kExitRegisterFailed;
  // The empty Organizer file that the sample starts from is one of the product's files.
  if (options.sampleData && !addSampleData(options.target, options.target, log)) return kExitSampleDataFailed;
  log << "installed " << copied->size() << " files in " << options.target.string() << "\n";
  return kExitDone;
}

ExitCode uninstall(const fs::path& target, std::ostream& log) {
  // The uninstall step cleans whatever folder the App Paths entry names, so it runs only when
  // that is the folder being removed.
  const auto registered = storedFolder();
  if (!registered || lowerAscii(registered->string()) != lowerAscii(target.string())) {
    log << target.string() << " is not the registered installation folder\n";
    return kExitUninstallFailed;
  }
  if (!runUninstallStep(target, log)) return kExitUninstallFailed;
  // The uninstall step unregisters only some of what the installation registered; the rest
  // must not be left naming files that are about to go.
  callComponents(target, Registration::kUnregister, log);
  setRegistered(false);
  bool all = true;
  const fs::path self = ownFolder() / kInstallerFile;
  for (const auto& name : readInstalledList(target)) {
    if (!releaseClasses(target / name, log)) continue;
    std::error_code error;
    if (fs::equivalent(target / name, self, error)) {  // a running program cannot be deleted
      log << "the running installer stays: remove " << (target / name).string() << " by hand\n";
      continue;
    }
    fs::remove(target / name, error);
    if (error) {
      log << "cannot remove " << name << ": " << error.message() << "\n";
      all = false;
    }
  }
  std::error_code error;
  fs::remove(target / kInstalledListName, error);
  RegDeleteKeyA(HKEY_LOCAL_MACHINE, kAppPathsKey);
  fs::remove(target, error);  // only when nothing of the user's is left in it
  return all ? kExitDone : kExitUninstallFailed;
}

}  // namespace tess::installer

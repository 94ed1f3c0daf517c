/*
 * Set-up derives one unique name and uses it for both the temporary folder and, on Windows, the
 * registry key, then makes the folder current. Globals keep the paths and the key for the
 * accessors and for tear-down, which undoes these steps, so set-up has to run first.
 */
#include "support/test_env.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <system_error>

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace tess::test {
namespace {

std::filesystem::path g_testDir;
std::filesystem::path g_binDir;

#if defined(_WIN32)
HKEY g_userKey = nullptr;
std::string g_userKeyPath;
#endif

// The process id tells apart processes running at once, the tick count those that get the same id
// later.
std::string uniqueName() {
  const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
#if defined(_WIN32)
  const unsigned long pid = GetCurrentProcessId();
#else
  const unsigned long pid = static_cast<unsigned long>(getpid());
#endif
  std::ostringstream name;
  name << "tess-" << pid << '-' << ticks;
  return name.str();
}

}  // namespace

const std::filesystem::path& testDir() { return g_testDir; }
std::filesystem::path binDir() { return g_binDir; }

void writeFile(const std::filesystem::path& path, const std::string& content) {
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  // Binary mode keeps Windows from turning \n into \r\n.
  std::ofstream out(path, std::ios::binary);
  out << content;
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

void setUpTestEnvironment() {
  const std::string name = uniqueName();
#if defined(_WIN32)
  char module[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, module, MAX_PATH);
  g_binDir = std::filesystem::path(module).parent_path();
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);

  // A private HKEY_CURRENT_USER: every registry use of the process lands under this key.
  g_userKeyPath = "Software\\TessalineTests\\" + name;
  // If the key cannot be made, no override is set and tear-down skips the registry.
  if (RegCreateKeyExA(HKEY_CURRENT_USER, g_userKeyPath.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                      &g_userKey, nullptr) == ERROR_SUCCESS)
    RegOverridePredefKey(HKEY_CURRENT_USER, g_userKey);
#else
  g_binDir = std::filesystem::canonical("/proc/self/exe").parent_path();
#endif
  g_testDir = std::filesystem::temp_directory_path() / name;
  std::filesystem::create_directories(g_testDir);
  std::filesystem::current_path(g_testDir);
}

void tearDownTestEnvironment() {
  std::error_code ignored;
  // Windows does not remove a folder that is a process's current directory, so it is left first.
  std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
  std::filesystem::remove_all(g_testDir, ignored);
#if defined(_WIN32)
  if (g_userKey) {
    // The override goes first; under it, the path deleted below would be looked up inside the
    // private key.
    RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    RegCloseKey(g_userKey);
    RegDeleteTreeA(HKEY_CURRENT_USER, g_userKeyPath.c_str());
  }
#endif
}

}  // namespace tess::test

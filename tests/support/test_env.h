// What every test process is given: a folder of its own and, on Windows, its own
// HKEY_CURRENT_USER, so that tests run in parallel without seeing each other.
#pragma once

#include <filesystem>
#include <string>

namespace tess::test {

// The test's own empty folder, which is also the current directory while it runs.
const std::filesystem::path& testDir();

// The folder of the test program and of the built DLLs beside it.
std::filesystem::path binDir();

// Writes `content` to `path`, creating folders as needed.
void writeFile(const std::filesystem::path& path, const std::string& content);
std::string readFile(const std::filesystem::path& path);

void setUpTestEnvironment();
void tearDownTestEnvironment();

}  // namespace tess::test

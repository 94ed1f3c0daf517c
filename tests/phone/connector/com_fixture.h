// What the phone connector's tests share: COM started on the test's thread, HKEY_CLASSES_ROOT
// pointed at the test's own HKEY_CURRENT_USER\Software\Classes, and registry reads.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tess::test {

class ComTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

 private:
  HKEY classes_ = nullptr;
};

// The default value (null name) or a named string value of a key below HKEY_CLASSES_ROOT.
std::optional<std::string> classesString(const std::string& key, const char* name = nullptr);
bool classesKeyExists(const std::string& key);

}  // namespace tess::test

// Opens Organizer files through the real orgapi32.dll, bound by ordinal as the plug-in binds it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "contracts/organizer_fields.h"
#include "contracts/orgapi.h"
#include "organizer/api/org_api_library.h"
#include "standins/organizer/orgapi_standin.h"
#include "support/test_env.h"

namespace tess::organizer::test {

using orgapi::OrgHandle;
using Bytes = std::vector<std::uint8_t>;

// Each test has its own OrgApiLibrary and session. A test makes its data file with fromTemplate or
// fileWith, opens it, and reads fields back through value and text, which copy what the library
// points to, so results can be compared after later calls.
class OrgFileTest : public ::testing::Test {
 public:
  void SetUp() override {
    std::string problem;
    api_ = OrgApiLibrary::load((tess::test::binDir() / "orgapi32.dll").string(), &problem);
    ASSERT_TRUE(api_) << problem;
    failCall_ = control<orgstandin::FailCallFn>(orgstandin::kFailCall);
    callCount_ = control<orgstandin::CallCountFn>(orgstandin::kCallCount);
    control<orgstandin::ResetFn>(orgstandin::kReset)();
    // Starts at -1 so that the check for 0 below also proves that init wrote a result.
    long error = -1;
    session_ = api_->init(nullptr, nullptr, 0, 0, "", " ", "", 0, &error);
    ASSERT_NE(session_, 0);
    ASSERT_EQ(error, 0);
  }

  void TearDown() override {
    // GoogleTest runs TearDown even after a fatal failure in SetUp, so api_ is still null here
    // when the library did not load.
    if (api_) api_->term(session_);
  }

  template <typename Fn>
  Fn control(int ordinal) {
    // MAKEINTRESOURCEA passes the ordinal where a name pointer would go. The casts check nothing,
    // so Fn must match the export's signature and calling convention.
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(
        GetProcAddress(api_->module(), MAKEINTRESOURCEA(static_cast<WORD>(ordinal)))));
  }

  // A copy of an empty-file template in the test's folder.
  std::string fromTemplate(const char* name = kFileTemplateName) {
    const auto path = tess::test::testDir() / "data.or3";
    // fileWith uses the name data.or3 too, so a test has one such file at a time. Without
    // overwrite_existing a second copy in the same test would throw.
    std::filesystem::copy_file(tess::test::binDir() / name, path,
                               std::filesystem::copy_options::overwrite_existing);
    return path.string();
  }

  std::string fileWith(const std::string& json) {
    const auto path = tess::test::testDir() / "data.or3";
    tess::test::writeFile(path, json);
    return path.string();
  }

  OrgHandle open(const std::string& path, std::int32_t mode = orgapi::kOpenExclusive,
                 const char* password = "") {
    return api_->fileOpen(session_, nullptr, path.c_str(), password, mode, orgapi::kOpenFlags);
  }

  // The bytes of a stored value, as long as its type says.
  Bytes value(OrgHandle record, std::int32_t field, FieldType type) {
    const auto* p = static_cast<const std::uint8_t*>(api_->fieldGet(record, field));
    // An unreadable field gives no bytes, while an empty text gives one, its terminator, so the
    // two never compare equal.
    if (!p) return {};
    std::size_t length = 0;
    switch (type) {
      case kU8Field:
        length = 1;
        break;
      case kU16Field:
        length = 2;
        break;
      case kU32Field:
      case kI32Field:
      case kTripleField:
        length = 4;
        break;
      case kDateTimeField:
      case kUniqueIdField:
        length = 8;
        break;
      case kTextField:
      case kNoteField:
        // The terminator is counted: "abc" gives 4 bytes, so expected values must end in 0 as
        // well.
        length = std::char_traits<char>::length(reinterpret_cast<const char*>(p)) + 1;
        break;
      case kMultiTextField:
        length = static_cast<std::size_t>(api_->multiTextLength(p));
        break;
    }
    return Bytes(p, p + length);
  }

  // Whether a save left a temporary file beside `path`.
  static bool temporaryBeside(const std::string& path) {
    const std::filesystem::path file(path);
    // The added dot keeps the data file itself from matching: for data.or3, a name like
    // data.or3.1.tmp counts and data.or3 does not.
    const std::string prefix = file.filename().string() + ".";
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with(prefix) && name.ends_with(".tmp")) return true;
    }
    return false;
  }

  std::string text(OrgHandle record, std::int32_t field) {
    const auto* p = static_cast<const char*>(api_->fieldGet(record, field));
    // Keeps a failed read apart from a field that is merely empty.
    return p ? p : "<unreadable>";
  }

  static constexpr const char* kFileTemplateName = "orgfil32.jx";

  std::unique_ptr<OrgApiLibrary> api_;
  orgstandin::FailCallFn failCall_ = nullptr;
  orgstandin::CallCountFn callCount_ = nullptr;
  OrgHandle session_ = 0;
};

}  // namespace tess::organizer::test

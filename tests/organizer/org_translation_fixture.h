// Runs translations of the Organizer file object over the real orgapi32.dll and a copy of the
// empty-file template, with a small engine double in place of the engine's interface library.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/bounded_text.h"
#include "contracts/jx_context.h"
#include "organizer/file/org_file.h"
#include "support/test_env.h"

namespace tess::organizer::test {

struct FieldValue {
  std::string name;
  char letter = 'A';
  std::string text;
};
using Record = std::map<std::string, std::string>;

class TranslationTest : public ::testing::Test {
 public:
  void SetUp() override {
    engine_ = LoadLibraryA((tess::test::binDir() / "org_test_engine.dll").string().c_str());
    ASSERT_TRUE(engine_);
    call<void(__stdcall*)()>("TestEngineReset")();
    path_ = (tess::test::testDir() / "data.or3").string();
    std::filesystem::copy_file(tess::test::binDir() / "orgfil32.jx", path_,
                               std::filesystem::copy_options::overwrite_existing);
    ctx_ = std::make_unique<JXEnvContext>();
    ctx_->interfaceLibrary = engine_;
    ctx_->sessionMode = 2;
    ctx_->transferMode = kJxTransferImport30;
    copyText(ctx_->dataFile, path_);
    beginSession();
  }

  void TearDown() override {
    endSession();
    if (engine_) FreeLibrary(engine_);
  }

  void beginSession(std::int32_t appCode = 0) {
    OrgSession* session = nullptr;
    ASSERT_EQ(beginOrgSession(appCode, &session), kJxOk);
    ctx_->session = session;
  }
  void endSession() {
    endOrgSession(static_cast<OrgSession*>(ctx_->session));
    ctx_->session = nullptr;
  }
  // Replaces the data file by `json` between two sessions.
  void useFile(const std::string& json) {
    endSession();
    tess::test::writeFile(path_, json);
    beginSession();
  }
  // Ends the session, which saves the file, and begins a new one.
  void reopen() {
    endSession();
    beginSession();
  }

  void setEngineValue(const std::string& name, const std::string& value) {
    call<void(__stdcall*)(const char*, const char*, std::int32_t)>("TestEngineSetValue")(
        name.c_str(), value.data(), static_cast<std::int32_t>(value.size()));
  }
  void setChanged(const std::string& name, std::int32_t answer) {
    call<void(__stdcall*)(const char*, std::int32_t)>("TestEngineSetChanged")(name.c_str(), answer);
  }
  void setEngineRecords(std::int32_t count) {
    call<void(__stdcall*)(std::int32_t)>("TestEngineSetRecords")(count);
  }

  void use(std::int16_t category, std::int16_t subtype = 0) {
    ctx_->category = category;
    ctx_->subtypeOrFolder = subtype;
  }

  // One record written as the driver writes it; the unique id the engine gets back, or the
  // status of the first step that failed as "error N".
  std::string write(std::int16_t action, const std::vector<FieldValue>& values,
                    const std::string& uniqueId = {}) {
    OrgFile file(ctx_.get());
    JXStatus status = file.Init(ctx_.get());
    if (status == kJxOk) status = file.Open(ctx_.get(), kOpenForWriting);
    if (status == kJxOk) status = file.BeginWrite(ctx_.get(), action, 0);
    if (status == kJxOk && !uniqueId.empty()) file.SetUniqueID(uniqueId);
    for (const auto& v : values)
      if (status == kJxOk) status = file.PutField(ctx_.get(), action, {v.name, v.letter}, v.text);
    std::string made;
    if (status == kJxOk) status = file.EndWrite(ctx_.get(), action, 0, made);
    file.Close(ctx_.get());
    return status == kJxOk ? made : "error " + std::to_string(status);
  }

  JXStatus remove(const std::string& uniqueId) {
    OrgFile file(ctx_.get());
    JXStatus status = file.Init(ctx_.get());
    if (status == kJxOk) status = file.Open(ctx_.get(), kOpenForWriting);
    if (status == kJxOk) status = file.DeleteRecord(ctx_.get(), uniqueId);
    file.Close(ctx_.get());
    return status;
  }

  // Every record of the translation's sections: the named fields and "id", its unique id.
  std::vector<Record> read(const std::vector<FieldValue>& fields) {
    std::vector<Record> records;
    OrgFile file(ctx_.get());
    EXPECT_EQ(file.Init(ctx_.get()), kJxOk);
    EXPECT_EQ(file.Open(ctx_.get(), kOpenForReading), kJxOk);
    JXStatus status = kJxOk;
    while ((status = file.ReadNextRecord(ctx_.get())) == kJxOk) {
      Record r;
      EXPECT_EQ(file.GetUniqueID(r["id"]), kJxOk);
      for (const auto& f : fields) {
        std::string value;
        EXPECT_EQ(file.GetField(ctx_.get(), {f.name, f.letter}, value), kJxOk) << f.name;
        r[f.name] = value;
      }
      EXPECT_LE(file.EndRead(ctx_.get()), kJxFlagNoWrite);
      records.push_back(r);
    }
    EXPECT_EQ(status, kJxEndOfFile);
    file.Close(ctx_.get());
    return records;
  }

  static std::vector<FieldValue> names(const std::vector<FieldValue>& values) {
    std::vector<FieldValue> out;
    out.reserve(values.size());
    for (const auto& v : values) out.push_back({v.name, v.letter, {}});
    return out;
  }

  template <typename Fn>
  Fn call(const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(engine_, name)));
  }

  HMODULE engine_ = nullptr;
  std::string path_;
  std::unique_ptr<JXEnvContext> ctx_;
};

}  // namespace tess::organizer::test

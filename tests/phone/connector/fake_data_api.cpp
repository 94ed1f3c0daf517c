/*
 * Answers the connector's calls from one shared FakeDataApiState and writes each call into its log
 * as "Method(args)". The factory makes a new object per request, but answers and log are common to
 * all of them, so a test can set and read them without holding the object. Each method fills its
 * output parameters first and then returns through log, which looks up the result set for that
 * method name; a call made to fail may therefore still have written its outputs.
 */
#include "fake_data_api.h"

#include <cstring>

#include "base/bounded_text.h"

namespace tess::test {
namespace {

// Building a std::string from a null pointer is undefined, so null gets a visible text of its own
// in the log.
std::string text(const char* s) { return s ? s : "(null)"; }

class FakeDataApi final : public com::ComObject<IFWNXlatorDataApi> {
 public:
  HRESULT STDMETHODCALLTYPE StartUp(LPSTR command, IUtility* utility, int section) override {
    return log("StartUp",
               formatString("%s,%s,%d", text(command).c_str(), utility ? "utility" : "null", section));
  }
  HRESULT STDMETHODCALLTYPE ShutDown(unsigned long date) override {
    return log("ShutDown", std::to_string(date));
  }
  HRESULT STDMETHODCALLTYPE SetRecordType(int type, unsigned char*, char update) override {
    // update is a char but is printed with %d, so 0 appears as "0" and not as a NUL character.
    return log("SetRecordType", formatString("%d,%d", type, update));
  }
  HRESULT STDMETHODCALLTYPE SetSyncMode(unsigned long date, int* mode) override {
    if (mode) *mode = state().syncMode;
    return log("SetSyncMode", std::to_string(date));
  }
  HRESULT STDMETHODCALLTYPE SetFilters(LPSTR, LPSTR, LPSTR, int) override { return log("SetFilters", ""); }
  HRESULT STDMETHODCALLTYPE GetRecordCount(long* count) override {
    if (count) *count = state().recordCount;
    return log("GetRecordCount", "");
  }
  HRESULT STDMETHODCALLTYPE GetNextRecord(int* status) override {
    auto& s = state();
    // Past the last status, the end code is returned directly and status is left alone. A result
    // set for GetNextRecord therefore applies only while statuses remain.
    if (next_ >= s.statuses.size()) {
      log("GetNextRecord", "");
      return 0x00040FA6;
    }
    if (status) *status = s.statuses[next_++];
    return log("GetNextRecord", "");
  }
  HRESULT STDMETHODCALLTYPE GetRecordID(LPSTR* id) override {
    // The caller gets a pointer into this object's buffer, which GetField uses too, so it holds
    // only until the next call of either.
    buffer_ = state().recordId;
    if (id) *id = buffer_.data();
    return log("GetRecordID", "");
  }
  HRESULT STDMETHODCALLTYPE FindRecord(LPSTR id) override { return log("FindRecord", text(id)); }
  HRESULT STDMETHODCALLTYPE DeleteRecord(LPSTR id) override { return log("DeleteRecord", text(id)); }
  HRESULT STDMETHODCALLTYPE CreateRecord() override { return log("CreateRecord", ""); }
  HRESULT STDMETHODCALLTYPE AddRecord(LPSTR* id) override {
    // Kept apart from buffer_, so the new id survives later calls of GetRecordID and GetField.
    added_ = state().newId;
    if (id) *id = added_.data();
    return log("AddRecord", "");
  }
  HRESULT STDMETHODCALLTYPE PutRecord() override { return log("PutRecord", ""); }
  HRESULT STDMETHODCALLTYPE CommitRecord(LPSTR id) override { return log("CommitRecord", text(id)); }
  HRESULT STDMETHODCALLTYPE GetField(LPSTR label, LPSTR* value) override {
    // operator[] creates a missing entry, so a label without an answer reads as an empty string.
    buffer_ = state().fields[text(label)];
    if (value) *value = buffer_.data();
    return log("GetField", text(label));
  }
  HRESULT STDMETHODCALLTYPE GetRepeatInfo(IRepeat** repeat, LPSTR message) override {
    // The caller's buffer is taken to hold 400 characters.
    if (message) copyText({message, 400}, "warning text");
    return log("GetRepeatInfo", repeat && *repeat ? "repeat" : "null");
  }
  HRESULT STDMETHODCALLTYPE PutRepeatInfo(IRepeat* repeat) override {
    return log("PutRepeatInfo", repeat ? "repeat" : "null");
  }
  HRESULT STDMETHODCALLTYPE PutField(LPSTR label, LPSTR value) override {
    state().putFields.emplace_back(text(label), text(value));
    return log("PutField", text(label) + "=" + text(value));
  }
  HRESULT STDMETHODCALLTYPE SyncBeginSynchro(long import, int* mode) override {
    if (mode) *mode = state().syncMode;
    return log("SyncBeginSynchro", std::to_string(import));
  }
  HRESULT STDMETHODCALLTYPE SyncEndSynchro(long stamp) override {
    return log("SyncEndSynchro", std::to_string(stamp));
  }
  HRESULT STDMETHODCALLTYPE Abort() override { return log("Abort", ""); }
  HRESULT STDMETHODCALLTYPE cleanseField(int row, LPSTR value, LPSTR cleansed, LPSTR flag) override {
    if (flag) *flag = state().cleansedFlag;
    // With the flag at 0 the output buffer stays untouched; otherwise it is taken to hold 61
    // characters.
    if (state().cleansedFlag && cleansed) copyText({cleansed, 61}, state().cleansedValue);
    return log("cleanseField", formatString("%d,%s", row, text(value).c_str()));
  }

 private:
  static FakeDataApiState& state() { return fakeDataApi(); }
  HRESULT log(const std::string& method, const std::string& args) {
    // Recorded before the result is looked up, so failing calls are in the log as well.
    state().calls.push_back(method + "(" + args + ")");
    return state().result(method);
  }
  // Belongs to the object, not to the shared state: a newly created object starts again at the
  // first status.
  std::size_t next_ = 0;
  std::string buffer_;
  std::string added_;
};

}  // namespace

bool FakeDataApiState::called(const std::string& call) const {
  for (const auto& c : calls)
    if (c == call) return true;
  return false;
}

int FakeDataApiState::count(const std::string& prefix) const {
  // Matches the beginning only: "ShutDown" counts both ShutDown(0) and ShutDown(5000), but
  // "GetRecord" would count GetRecordCount and GetRecordID together.
  int n = 0;
  for (const auto& c : calls)
    if (c.rfind(prefix, 0) == 0) ++n;
  return n;
}

FakeDataApiState& fakeDataApi() {
  static FakeDataApiState state;
  return state;
}

HRESULT FakeDataApiFactory::CreateInstance(IUnknown* outer, REFIID iid, void** out) {
  // The fake cannot be part of an outer object, so aggregation is refused before anything is
  // created.
  if (outer) return CLASS_E_NOAGGREGATION;
  return com::createInstance<FakeDataApi>(iid, out);
}

}  // namespace tess::test

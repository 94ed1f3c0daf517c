// A test double of the engine's translator-interface library for the Organizer tests: a small
// record store whose records carry the engine's outcome bits, the records a translation hands
// over, the outcomes it accepts or rejects, and the fields it reports as changed, all set and
// read by the test through the exports below the library's own ordinals.
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using Word = std::intptr_t;
using Values = std::map<std::string, std::string>;

constexpr std::int32_t kOk = 0;
constexpr std::int32_t kCannotGetPutField = 4007;
constexpr std::int32_t kValueTruncated = 4010;
constexpr std::int32_t kRecordStored = -706;
constexpr std::int32_t kNoMoreRecords = -707;

struct Record {
  Values values;
  std::uint32_t outcome = 0;
};

struct Engine {
  std::vector<Record> records;
  std::int32_t cursor = 0;
  bool aboveTop = true;  // the next read or step takes the first record
  std::int32_t countOverride = -1;
  std::map<std::string, std::int32_t> changed;  // fields not named here changed
  Values pending;
  std::vector<Values> handedOver;
  std::vector<std::string> accepted;
  std::vector<std::int32_t> rejected;
};

Engine& engine() {
  static Engine e;
  return e;
}

Record* current() {
  Engine& e = engine();
  if (e.aboveTop) return e.records.empty() ? nullptr : &e.records.front();
  return e.cursor >= 0 && static_cast<std::size_t>(e.cursor) < e.records.size() ? &e.records[e.cursor]
                                                                                : nullptr;
}

std::int32_t copyOut(const std::string& text, char* buffer, std::int32_t size) {
  if (!buffer || size <= 0) return static_cast<std::int32_t>(text.size());
  const std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(size - 1));
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return static_cast<std::int32_t>(text.size());
}

std::int32_t valueOf(Word name, Word length, Word value, std::int32_t limit) {
  const Record* r = current();
  if (!r) return kCannotGetPutField;
  const auto found = r->values.find(reinterpret_cast<const char*>(name));
  if (found == r->values.end()) return kCannotGetPutField;
  auto* size = reinterpret_cast<std::int32_t*>(length);
  *size = static_cast<std::int32_t>(found->second.size());
  *reinterpret_cast<const char**>(value) = found->second.c_str();
  if (limit >= 0 && *size > limit) {
    *size = limit;
    return kValueTruncated;
  }
  return kOk;
}

}  // namespace

extern "C" {

// ---- the test's side ----
void __stdcall TestEngineReset() { engine() = Engine{}; }
void __stdcall TestEngineAddRecord(std::uint32_t outcome) { engine().records.push_back({{}, outcome}); }
// Sets a value of the newest record (one is made when there is none).
void __stdcall TestEngineSetValue(const char* name, const char* value, std::int32_t length) {
  if (engine().records.empty()) engine().records.emplace_back();
  engine().records.back().values[name] = std::string(value, static_cast<std::size_t>(length));
}
void __stdcall TestEngineSetChanged(const char* name, std::int32_t answer) {
  engine().changed[name] = answer;
}
void __stdcall TestEngineSetRecords(std::int32_t count) { engine().countOverride = count; }
std::int32_t __stdcall TestEngineHandedOver() {
  return static_cast<std::int32_t>(engine().handedOver.size());
}
// The length of a handed-over record's value, -1 when it has none.
std::int32_t __stdcall TestEngineHandedOverValue(std::int32_t index, const char* name, char* buffer,
                                                 std::int32_t size) {
  const auto& all = engine().handedOver;
  if (index < 0 || static_cast<std::size_t>(index) >= all.size()) return -1;
  const auto found = all[index].find(name);
  return found == all[index].end() ? -1 : copyOut(found->second, buffer, size);
}
std::int32_t __stdcall TestEngineAccepted(std::int32_t index, char* buffer, std::int32_t size) {
  const auto& all = engine().accepted;
  if (index < 0 || static_cast<std::size_t>(index) >= all.size()) return -1;
  return copyOut(all[index], buffer, size);
}
std::int32_t __stdcall TestEngineRejected(std::int32_t index) {
  const auto& all = engine().rejected;
  return index >= 0 && static_cast<std::size_t>(index) < all.size() ? all[index] : -1;
}

// ---- the library's ordinals ----
std::int32_t __stdcall TestEngineOk(void*) { return kOk; }
std::int32_t __stdcall TestEngineOk1(void*, Word) { return kOk; }
std::int32_t __stdcall TestEngineOk2(void*, Word, Word) { return kOk; }
std::int32_t __stdcall TestEngineOk3(void*, Word, Word, Word) { return kOk; }

std::int32_t __stdcall TestEngineAcceptOutcome(void*, Word uniqueId) {
  const char* id = reinterpret_cast<const char*>(uniqueId);
  engine().accepted.push_back(id ? id : "");
  return kOk;
}

std::int32_t __stdcall TestEngineRejectOutcome(void*, Word status) {
  engine().rejected.push_back(static_cast<std::int32_t>(status));
  return kOk;
}

std::int32_t __stdcall TestEngineFieldChanged(void*, Word name) {
  const auto found = engine().changed.find(reinterpret_cast<const char*>(name));
  return found == engine().changed.end() ? 1 : found->second;
}

std::int32_t __stdcall TestEngineGetField(void*, Word name, Word, Word length, Word value) {
  return valueOf(name, length, value, -1);
}

// Every field of the record layout has a value here; one the record lacks is empty.
std::int32_t __stdcall TestEngineGetField2(void*, Word name, Word, Word, Word, Word length, Word value) {
  const std::int32_t status = valueOf(name, length, value, *reinterpret_cast<std::int32_t*>(length));
  if (status != kCannotGetPutField) return status;
  *reinterpret_cast<std::int32_t*>(length) = 0;
  *reinterpret_cast<const char**>(value) = "";
  return kOk;
}

std::int32_t __stdcall TestEngineGetOutcome(void*, Word mask) {
  const Record* r = current();
  *reinterpret_cast<std::uint32_t*>(mask) = r ? r->outcome : 0;
  return kOk;
}

std::int32_t __stdcall TestEngineHowManyRecords(void*, Word count) {
  const Engine& e = engine();
  *reinterpret_cast<std::int32_t*>(count) =
      e.countOverride >= 0 ? e.countOverride : static_cast<std::int32_t>(e.records.size());
  return kOk;
}

std::int32_t __stdcall TestEngineImportInit(void*) {
  engine().aboveTop = true;
  return kOk;
}

std::int32_t __stdcall TestEngineInitRecord(void*) {
  engine().pending.clear();
  return kOk;
}

std::int32_t __stdcall TestEngineNextRecord(void*) {
  Engine& e = engine();
  if (e.aboveTop) {
    e.aboveTop = false;
    e.cursor = 0;
  } else {
    ++e.cursor;
  }
  return current() ? kOk : kNoMoreRecords;
}

std::int32_t __stdcall TestEngineReadRecord(void*) {
  Engine& e = engine();
  if (e.aboveTop && !e.records.empty()) {
    e.aboveTop = false;
    e.cursor = 0;
  }
  return current() ? kOk : kNoMoreRecords;
}

std::int32_t __stdcall TestEnginePutField(void*, Word name, Word value, Word length) {
  const char* text = reinterpret_cast<const char*>(value);
  engine().pending[reinterpret_cast<const char*>(name)] =
      std::string(text ? text : "", length > 0 ? length : 0);
  return kOk;
}

std::int32_t __stdcall TestEnginePutFieldEx(void* ctx, Word name, Word value, Word length, Word, Word) {
  return TestEnginePutField(ctx, name, value, length);
}

std::int32_t __stdcall TestEnginePutRecord(void*) {
  engine().handedOver.push_back(engine().pending);
  engine().pending.clear();
  return kRecordStored;
}

// The engine's own records are not read back in these tests.
std::int32_t __stdcall TestEngineReadNextRecord(void*) { return kNoMoreRecords; }

std::int32_t __stdcall TestEngineSetPositionAboveTopRecord(void*) {
  engine().aboveTop = true;
  return kOk;
}

std::int32_t __stdcall TestEngineRecordNum(void*, Word number) {
  *reinterpret_cast<std::int32_t*>(number) = engine().cursor;
  return kOk;
}

}  // extern "C"

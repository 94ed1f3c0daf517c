// A test double of the engine's translator-interface library for the Organizer file's tests:
// the current engine record's values, the fields it reports as changed and its record count,
// all set by the test through the exports below, and the library's ordinals that the Organizer
// file calls.
#include <windows.h>

#include <cstdint>
#include <map>
#include <string>

namespace {

using Word = std::intptr_t;

constexpr std::int32_t kCannotGetPutField = 4007;

struct Engine {
  std::map<std::string, std::string> values;
  std::map<std::string, std::int32_t> changed;  // fields not named here changed
  std::int32_t records = 1;
};

Engine& engine() {
  static Engine e;
  return e;
}

}  // namespace

extern "C" {

void __stdcall TestEngineReset() { engine() = Engine{}; }
void __stdcall TestEngineSetValue(const char* name, const char* value, std::int32_t length) {
  engine().values[name] = std::string(value, static_cast<std::size_t>(length));
}
void __stdcall TestEngineSetChanged(const char* name, std::int32_t answer) {
  engine().changed[name] = answer;
}
void __stdcall TestEngineSetRecords(std::int32_t count) { engine().records = count; }

std::int32_t __stdcall TestEngineFieldChanged(void*, Word name) {
  const auto found = engine().changed.find(reinterpret_cast<const char*>(name));
  return found == engine().changed.end() ? 1 : found->second;
}

std::int32_t __stdcall TestEngineGetField(void*, Word name, Word, Word length, Word value) {
  const auto found = engine().values.find(reinterpret_cast<const char*>(name));
  if (found == engine().values.end()) return kCannotGetPutField;
  *reinterpret_cast<std::int32_t*>(length) = static_cast<std::int32_t>(found->second.size());
  *reinterpret_cast<const char**>(value) = found->second.c_str();
  return 0;
}

std::int32_t __stdcall TestEngineHowManyRecords(void*, Word count) {
  *reinterpret_cast<std::int32_t*>(count) = engine().records;
  return 0;
}

}  // extern "C"

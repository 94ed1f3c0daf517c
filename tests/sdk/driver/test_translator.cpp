// A small translator plug-in for the driver tests: its "application" is a list of records in
// memory, given and read back through the TT* exports. Export hands each record to the engine
// field by field; import reads the configured fields of each record it is given, and fans a
// repeating appointment out into single ones.
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/bounded_text.h"
#include "sdk/driver/jx_driver.h"
#include "sdk/fields/field_values.h"
#include "sdk/repeat/repeat_entry.h"

namespace {

struct Field {
  std::string name, value;
};

struct State {
  std::vector<std::vector<Field>> records;  // to export
  std::size_t next = 0;
  std::vector<std::string> importFields;
  std::string imported;  // one line per record: name=value;name=value
  std::string calls;     // the callbacks in order, each followed by a space
  int notReady = 0;      // the open entry answers 4023 this many times
  int fanOutCap = 10;
};

State& state() {
  static State s;
  return s;
}

void called(const char* what) { state().calls += std::string(what) + " "; }

std::vector<Field> parse(const char* text) {
  std::vector<Field> out;
  std::string all(text ? text : "");
  std::size_t at = 0;
  while (at < all.size()) {
    std::size_t end = all.find('|', at);
    if (end == std::string::npos) end = all.size();
    const std::string line = all.substr(at, end - at);
    const std::size_t eq = line.find('=');
    if (eq != std::string::npos) out.push_back({line.substr(0, eq), line.substr(eq + 1)});
    at = end + 1;
  }
  return out;
}

std::string readBack(JXEnvContext* context) {
  std::string line;
  for (const auto& name : state().importFields) {
    char value[256] = {};
    std::int32_t size = sizeof value;
    const JXStatus got = JXFldGet(context, name.c_str(), value, &size);
    if (got == kJxOk || got == kJxValueTruncated) line += name + "=" + std::string(value, size) + ";";
  }
  return line;
}

JXStatus __stdcall openEntry(JXEnvContext*, void**) {
  called("open");
  if (state().notReady > 0) {
    --state().notReady;
    return kJxCannotStartApplication;
  }
  return kJxOk;
}

JXStatus __stdcall closeEntry(JXEnvContext* context, void** translator) {
  called("close");
  const JXStatus reported = context->translatorResult;
  if (reported != 0) called("(unwritten)");
  *translator = nullptr;
  return kJxOk;
}

// Fields are given as "name=value|name=value". Puts the next record's fields; "!flags" gives the soft flags,
// "!warn" a field to warn about.
JXStatus __stdcall getRecord(JXEnvContext* context, void**) {
  called("get");
  State& s = state();
  if (s.next >= s.records.size()) return kJxEndOfFile;
  JXStatus flags = 0;
  for (const auto& f : s.records[s.next++]) {
    if (f.name == "!flags") {
      flags = static_cast<JXStatus>(std::strtol(f.value.c_str(), nullptr, 10));
    } else if (f.name == "!warn") {
      JXRecAddWarning(context, f.value.c_str(), kJxValueTruncated);
    } else if (f.name == "_repBasic") {
      RepeatRule rule{};
      rule.type = 2;  // weekly on the start's weekday, from the day number given
      rule.start = static_cast<std::int32_t>(std::strtol(f.value.c_str(), nullptr, 10));
      rule.stop = -1;
      rule.frequency = 1;
      rule.duration = 1;
      tess::copyText(rule.startField, "Date");
      rule.weekday = static_cast<std::int16_t>((rule.start + 1) % 7 + 1);
      if (const JXStatus put = JXFldPutRaw(context, "_repBasic", reinterpret_cast<const char*>(&rule),
                                           sizeof rule, kJxTypeBinary, false);
          put != kJxOk)
        return put;
    } else if (const JXStatus put = JXFldPut(context, f.name.c_str(), f.value.data(),
                                             static_cast<std::int32_t>(f.value.size()));
               put != kJxOk) {
      return put;
    }
  }
  return flags;
}

JXStatus __stdcall prepareFile(JXEnvContext*, void**) {
  called("prepare");
  return kJxOk;
}

JXStatus __stdcall writeFanned(JXEnvContext* context, void**) {
  called("fanned");
  state().imported += "fan:" + readBack(context) + "\n";
  return kJxOk;
}

JXStatus __stdcall putRecord(JXEnvContext* context, void**) {
  called("put");
  if (context->category == 0) {
    JXRepeatRule rule{};
    if (JXGetRepeat(context, &rule) == kJxOk && rule.basic.type != 0) {
      const JXStatus fanned = JXFanOutRepeat(context, &rule, state().fanOutCap);
      JXFreeRepeat(&rule);
      return fanned;
    }
    JXFreeRepeat(&rule);
  }
  state().imported += readBack(context) + "\n";
  return kJxOk;
}

JXStatus __stdcall createTranslator(JXEnvContext* context, void** translator) {
  called("create");
  JXCallbackTable& table = context->callbacks;
  table.open = openEntry;
  table.close = closeEntry;
  table.getRecord = getRecord;
  table.prepareFile = prepareFile;
  table.putRecord = putRecord;
  table.writeFanned = writeFanned;
  *translator = &state();
  return kJxOk;
}

int copyOut(const std::string& text, char* buffer, int size) {
  if (!buffer || size <= 0) return static_cast<int>(text.size());
  const std::size_t n = std::min(text.size(), static_cast<std::size_t>(size - 1));
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return static_cast<int>(text.size());
}

}  // namespace

extern const JXCreateFunction JXTranslatorCreate = &createTranslator;

extern "C" {
void TTReset() { state() = State{}; }
void TTAddRecord(const char* fields) { state().records.push_back(parse(fields)); }
void TTSetImportFields(const char* names) {
  for (const auto& f : parse(names)) state().importFields.push_back(f.name);
}
void TTSetNotReady(int times) { state().notReady = times; }
int TTCalls(char* buffer, int size) { return copyOut(state().calls, buffer, size); }
int TTImported(char* buffer, int size) { return copyOut(state().imported, buffer, size); }
}

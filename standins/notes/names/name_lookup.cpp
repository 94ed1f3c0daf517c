// The directory look-up of the Notes C library, answered from names_directory.json: in the
// current directory, else beside this library.
//
// {"servers": {"Mail1": {"$Users": {"John Smith/Sales/Acme": {"ShortName": ["jsmith@acme.com"]}}}}}
// An item's value is a text, a list of texts, a number or a list of numbers.

#include <windows.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "base/bounded_text.h"
#include "contracts/notes_name_lookup.h"

namespace {

using namespace tess::notes_c;
using nlohmann::json;

constexpr const char* kDirectoryFile = "names_directory.json";

struct Item {
  WORD type = 0;
  std::vector<std::string> texts;
  std::vector<double> numbers;
};

struct Match {
  std::vector<std::optional<Item>> items;  // in the order asked for
};

struct Name {
  std::vector<Match> matches;
};

struct Lookup {
  std::vector<Name> names;
};

std::mutex lock;
std::map<DHANDLE, std::unique_ptr<Lookup>> buffers;
DHANDLE nextHandle = 1;
HMODULE self = nullptr;

std::vector<std::string> unpacked(const char* packed, WORD count) {
  std::vector<std::string> texts;
  for (WORD i = 0; i < count && packed; ++i) {
    texts.emplace_back(packed);
    packed += texts.back().size() + 1;
  }
  return texts;
}

std::optional<json> directory() {
  char module[MAX_PATH] = {};
  GetModuleFileNameA(self, module, MAX_PATH);
  std::string beside = module;
  beside = beside.substr(0, beside.find_last_of('\\') + 1) + kDirectoryFile;
  for (const std::string& path : {std::string(kDirectoryFile), beside}) {
    std::ifstream in(path, std::ios::binary);
    if (!in) continue;
    try {
      return json::parse(in);
    } catch (...) {
      return std::nullopt;
    }
  }
  return std::nullopt;
}

const json* findNoCase(const json& object, const std::string& key) {
  if (!object.is_object()) return nullptr;
  for (const auto& [k, v] : object.items())
    if (tess::equalsNoCase(k, key)) return &v;
  return nullptr;
}

std::optional<Item> itemOf(const json& value) {
  Item item;
  if (value.is_string()) {
    item.type = kTypeText, item.texts = {value.get<std::string>()};
  } else if (value.is_number()) {
    item.type = kTypeNumber, item.numbers = {value.get<double>()};
  } else if (value.is_array() &&
             std::all_of(value.begin(), value.end(), [](const json& e) { return e.is_string(); })) {
    item.type = kTypeTextList, item.texts = value.get<std::vector<std::string>>();
  } else if (value.is_array() &&
             std::all_of(value.begin(), value.end(), [](const json& e) { return e.is_number(); })) {
    item.type = kTypeNumberList, item.numbers = value.get<std::vector<double>>();
  } else {
    return std::nullopt;
  }
  return item;
}

Lookup* locked(void* lookup) { return static_cast<Lookup*>(lookup); }

}  // namespace

extern "C" {

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) self = instance, DisableThreadLibraryCalls(instance);
  return TRUE;
}

STATUS WINAPI NameLookup(const char* server, WORD, WORD nameSpaceCount, const char* nameSpaces,
                         WORD nameCount, const char* names, WORD itemCount, const char* items,
                         DHANDLE* buffer) {
  if (!server || !buffer || !nameSpaceCount || !nameCount) return kStatusInvalidArgument;
  const auto source = directory();
  const json* servers = source ? findNoCase(*source, "servers") : nullptr;
  const json* users = servers ? findNoCase(*servers, server) : nullptr;
  if (!users) return kStatusNoSuchServer;
  auto lookup = std::make_unique<Lookup>();
  const auto spaces = unpacked(nameSpaces, nameSpaceCount);
  const auto itemNames = unpacked(items, itemCount);
  for (const auto& name : unpacked(names, nameCount)) {
    Name entry;
    for (const auto& space : spaces) {
      const json* people = findNoCase(*users, space);
      const json* person = people ? findNoCase(*people, name) : nullptr;
      if (!person) continue;
      Match match;
      for (const auto& itemName : itemNames) {
        const json* value = findNoCase(*person, itemName);
        match.items.push_back(value ? itemOf(*value) : std::nullopt);
      }
      entry.matches.push_back(std::move(match));
    }
    lookup->names.push_back(std::move(entry));
  }
  std::scoped_lock guard(lock);
  *buffer = nextHandle++;
  buffers[*buffer] = std::move(lookup);
  return 0;
}

void* WINAPI LockObject(DHANDLE buffer) {
  std::scoped_lock guard(lock);
  const auto it = buffers.find(buffer);
  return it == buffers.end() ? nullptr : it->second.get();
}

BOOL WINAPI UnlockObject(DHANDLE buffer) {
  std::scoped_lock guard(lock);
  return buffers.count(buffer) != 0;
}

STATUS WINAPI MemFree(DHANDLE buffer) {
  std::scoped_lock guard(lock);
  return buffers.erase(buffer) ? 0 : kStatusInvalidArgument;
}

void* WINAPI LocateNextName(void* lookup, void* previousName, WORD* matches) {
  auto* names = lookup ? &locked(lookup)->names : nullptr;
  if (!names || names->empty()) return nullptr;
  Name* next = previousName ? static_cast<Name*>(previousName) + 1 : names->data();
  if (next >= names->data() + names->size()) return nullptr;
  if (matches) *matches = static_cast<WORD>(next->matches.size());
  return next;
}

void* WINAPI LocateNextMatch(void*, void* name, void* previousMatch) {
  auto* entry = static_cast<Name*>(name);
  if (!entry || entry->matches.empty()) return nullptr;
  Match* next = previousMatch ? static_cast<Match*>(previousMatch) + 1 : entry->matches.data();
  return next < entry->matches.data() + entry->matches.size() ? next : nullptr;
}

void* WINAPI LocateItem(void* match, WORD itemIndex, WORD* dataType, WORD* size) {
  auto* m = static_cast<Match*>(match);
  if (!m || itemIndex >= m->items.size() || !m->items[itemIndex]) return nullptr;
  auto& item = *m->items[itemIndex];
  if (dataType) *dataType = item.type;
  switch (item.type) {
    case kTypeText:
      if (size) *size = static_cast<WORD>(item.texts.front().size());
      return item.texts.front().data();
    case kTypeNumber:
      if (size) *size = sizeof(double);
      return item.numbers.data();
    default:
      if (size)
        *size = static_cast<WORD>(item.type == kTypeTextList ? item.texts.size() : item.numbers.size());
      return &item;
  }
}

STATUS WINAPI GetTextListEntry(void* match, WORD itemIndex, WORD entry, char* buffer, WORD size) {
  auto* m = static_cast<Match*>(match);
  if (!m || !buffer || !size || itemIndex >= m->items.size() || !m->items[itemIndex])
    return kStatusInvalidArgument;
  const auto& texts = m->items[itemIndex]->texts;
  if (entry >= texts.size()) return kStatusEndOfList;
  tess::copyText(std::span<char>(buffer, size), texts[entry]);
  return 0;
}

}  // extern "C"

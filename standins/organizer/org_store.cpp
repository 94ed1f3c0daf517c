// Reading and writing the stand-in's Organizer files, and the byte layouts of their values.

#include "org_store.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <nlohmann/json.hpp>

#include "base/bounded_text.h"
#include "base/handles.h"
#include "base/replace_file.h"

namespace tess::orgstandin {
namespace {

using nlohmann::json;
using organizer::FieldType;

constexpr std::string_view kFormatName = "Tessaline Organizer file";
constexpr int kFormatVersion = 1;
constexpr DWORD kMaxFileSize = 256u << 20;
constexpr std::size_t kMaxScan = 1u << 20;  // longest text or list taken from a caller

// A thrown reason makes the whole file damaged; load() catches it once.
struct Damaged {};

[[noreturn]] void damaged() { throw Damaged{}; }

std::string convertText(std::string_view text, UINT from, UINT to, DWORD flags) {
  if (text.empty()) return {};
  const int wide = MultiByteToWideChar(from, flags, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (wide <= 0) damaged();
  std::wstring w(static_cast<std::size_t>(wide), L'\0');
  MultiByteToWideChar(from, flags, text.data(), static_cast<int>(text.size()), w.data(), wide);
  const int narrow = WideCharToMultiByte(to, 0, w.data(), wide, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(narrow), '\0');
  WideCharToMultiByte(to, 0, w.data(), wide, out.data(), narrow, nullptr, nullptr);
  return out;
}

// Values are ANSI bytes in the API and UTF-8 in the file, so that a person can edit it.
std::string toUtf8(std::string_view ansi) { return convertText(ansi, CP_ACP, CP_UTF8, 0); }
std::string toAnsi(std::string_view utf8) { return convertText(utf8, CP_UTF8, CP_ACP, MB_ERR_INVALID_CHARS); }

std::size_t integerWidth(FieldType type) {
  switch (type) {
    case organizer::kU8Field:
      return 1;
    case organizer::kU16Field:
      return 2;
    case organizer::kU32Field:
    case organizer::kI32Field:
    case organizer::kTripleField:
      return 4;
    default:
      return 0;
  }
}

Bytes littleEndian(std::uint32_t value, std::size_t width) {
  Bytes bytes(width);
  for (std::size_t i = 0; i < width; ++i) bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
  return bytes;
}

std::uint32_t readLittleEndian(const std::uint8_t* bytes, std::size_t width) {
  std::uint32_t value = 0;
  for (std::size_t i = width; i-- > 0;) value = (value << 8) | bytes[i];
  return value;
}

Bytes textBytes(std::string_view text) {
  Bytes bytes(text.begin(), text.end());
  bytes.push_back(0);
  return bytes;
}

// The items of a NUL-separated list that ends with an empty item.
std::vector<std::string_view> listItems(std::span<const std::uint8_t> bytes) {
  std::vector<std::string_view> items;
  const char* at = reinterpret_cast<const char*>(bytes.data());
  const char* end = at + bytes.size();
  while (at < end && *at) {
    const auto* nul = static_cast<const char*>(std::memchr(at, 0, static_cast<std::size_t>(end - at)));
    if (!nul) break;
    items.emplace_back(at, static_cast<std::size_t>(nul - at));
    at = nul + 1;
  }
  return items;
}

Bytes listBytes(const std::vector<std::string>& items) {
  Bytes bytes;
  for (const auto& item : items) {
    if (item.empty()) continue;  // an empty item would end the list early
    bytes.insert(bytes.end(), item.begin(), item.end());
    bytes.push_back(0);
  }
  bytes.push_back(0);
  return bytes;
}

std::size_t boundedLength(const char* text, std::size_t limit) {
  const void* nul = std::memchr(text, 0, limit);
  return nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - text) : limit;
}

// The byte length of a NUL-separated list, its final empty item included.
std::size_t listLength(const char* list) {
  std::size_t at = 0;
  while (at < kMaxScan && list[at]) at += boundedLength(list + at, kMaxScan - at) + 1;
  return at + 1;
}

// ---- dates in the file: "YYYY-MM-DD hh:mm:ss", with " +N" when the zone byte is set ----

std::string dateTimeText(const orgapi::OrgDateTime& t) {
  std::string text =
      formatString("%04u-%02u-%02u %02u:%02u:%02u", t.wYear, t.bMonth, t.bDay, t.bHour, t.bMinute, t.bSecond);
  if (t.gmtOffset != 0) text += formatString(" %+d", t.gmtOffset);
  return text;
}

orgapi::OrgDateTime parseDateTime(std::string_view text) {
  auto number = [&](std::size_t at, std::size_t width, char after) {
    unsigned value = 0;
    if (at + width > text.size()) damaged();
    const auto [end, ec] = std::from_chars(text.data() + at, text.data() + at + width, value);
    if (ec != std::errc() || end != text.data() + at + width) damaged();
    if (after && (at + width >= text.size() || text[at + width] != after)) damaged();
    return value;
  };
  orgapi::OrgDateTime t{};
  t.wYear = static_cast<std::uint16_t>(number(0, 4, '-'));
  t.bMonth = static_cast<std::uint8_t>(number(5, 2, '-'));
  t.bDay = static_cast<std::uint8_t>(number(8, 2, ' '));
  t.bHour = static_cast<std::uint8_t>(number(11, 2, ':'));
  t.bMinute = static_cast<std::uint8_t>(number(14, 2, ':'));
  t.bSecond = static_cast<std::uint8_t>(number(17, 2, 0));
  if (text.size() > 19) {
    int zone = 0;
    const auto rest = text.substr(20);
    const char* first = rest.data() + (rest.starts_with('+') ? 1 : 0);
    const auto [end, ec] = std::from_chars(first, rest.data() + rest.size(), zone);
    if (text[19] != ' ' || ec != std::errc() || end != rest.data() + rest.size() || zone < -128 || zone > 127)
      damaged();
    t.gmtOffset = static_cast<std::int8_t>(zone);
  }
  return t;
}

// ---- values between the file's JSON and the API's bytes ----

json keyJson(const OrgUniqueKey& key) { return json::array({key.record, key.second}); }

OrgUniqueKey keyFromJson(const json& j) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number_unsigned() || !j[1].is_number_unsigned()) damaged();
  return {j[0].get<std::uint32_t>(), j[1].get<std::uint32_t>()};
}

Bytes keyBytes(const OrgUniqueKey& key) {
  Bytes bytes(sizeof key);
  std::memcpy(bytes.data(), &key, sizeof key);
  return bytes;
}

json valueToJson(FieldType type, const Bytes& bytes) {
  switch (type) {
    case organizer::kU8Field:
    case organizer::kU16Field:
    case organizer::kU32Field:
      return readLittleEndian(bytes.data(), integerWidth(type));
    case organizer::kI32Field:
      return static_cast<std::int32_t>(readLittleEndian(bytes.data(), 4));
    case organizer::kUniqueIdField: {
      OrgUniqueKey key;
      std::memcpy(&key, bytes.data(), sizeof key);
      return keyJson(key);
    }
    case organizer::kTextField:
    case organizer::kNoteField:
      return toUtf8(reinterpret_cast<const char*>(bytes.data()));
    case organizer::kDateTimeField: {
      orgapi::OrgDateTime t;
      std::memcpy(&t, bytes.data(), sizeof t);
      return dateTimeText(t);
    }
    case organizer::kTripleField:
      return json::array({bytes[0], bytes[1], bytes[2]});
    case organizer::kMultiTextField: {
      json items = json::array();
      for (const auto item : listItems(bytes)) items.push_back(toUtf8(item));
      return items;
    }
  }
  return nullptr;
}

std::uint32_t unsignedFromJson(const json& j, std::uint64_t max) {
  if (!j.is_number_unsigned() || j.get<std::uint64_t>() > max) damaged();
  return j.get<std::uint32_t>();
}

Bytes valueFromJson(FieldType type, const json& j) {
  switch (type) {
    case organizer::kU8Field:
      return littleEndian(unsignedFromJson(j, 0xFF), 1);
    case organizer::kU16Field:
      return littleEndian(unsignedFromJson(j, 0xFFFF), 2);
    case organizer::kU32Field:
      return littleEndian(unsignedFromJson(j, 0xFFFFFFFF), 4);
    case organizer::kI32Field: {
      if (!j.is_number_integer()) damaged();
      const auto v = j.get<std::int64_t>();
      if (v < INT32_MIN || v > INT32_MAX) damaged();
      return littleEndian(static_cast<std::uint32_t>(v), 4);
    }
    case organizer::kUniqueIdField:
      return keyBytes(keyFromJson(j));
    case organizer::kTextField:
    case organizer::kNoteField:
      if (!j.is_string()) damaged();
      return textBytes(toAnsi(j.get<std::string>()));
    case organizer::kDateTimeField: {
      if (!j.is_string()) damaged();
      const auto t = parseDateTime(j.get<std::string>());
      Bytes bytes(sizeof t);
      std::memcpy(bytes.data(), &t, sizeof t);
      return bytes;
    }
    case organizer::kTripleField: {
      if (!j.is_array() || j.size() != 3) damaged();
      Bytes bytes{0, 0, 0, 0};
      for (std::size_t i = 0; i < 3; ++i) bytes[i] = static_cast<std::uint8_t>(unsignedFromJson(j[i], 0xFF));
      return bytes;
    }
    case organizer::kMultiTextField: {
      if (!j.is_array()) damaged();
      std::vector<std::string> items;
      for (const auto& item : j) {
        if (!item.is_string()) damaged();
        items.push_back(toAnsi(item.get<std::string>()));
      }
      return listBytes(items);
    }
  }
  damaged();
}

bool knownType(std::int64_t type) {
  for (const auto t :
       {organizer::kU8Field, organizer::kU16Field, organizer::kU32Field, organizer::kUniqueIdField,
        organizer::kI32Field, organizer::kTextField, organizer::kDateTimeField, organizer::kNoteField,
        organizer::kTripleField, organizer::kMultiTextField})
    if (t == type) return true;
  return false;
}

std::vector<Field> fieldsFromJson(const json& section, std::int32_t kind) {
  std::vector<Field> fields;
  if (section.contains("fields")) {
    // A section of its own shape, for files that differ from the standard layouts.
    for (const auto& f : section.at("fields")) {
      const auto type = f.at("type").get<std::int64_t>();
      if (!knownType(type)) damaged();
      fields.push_back({toAnsi(f.at("name").get<std::string>()), f.at("id").get<std::int32_t>(),
                        static_cast<FieldType>(type)});
    }
  } else {
    const auto* layout = organizer::findLayout(kind);
    if (!layout) damaged();
    for (const auto& f : layout->fields) fields.push_back({std::string(f.name), f.id, f.type});
  }
  for (std::size_t i = 0; i < fields.size(); ++i)
    for (std::size_t k = 0; k < i; ++k)
      if (fields[i].name == fields[k].name || fields[i].id == fields[k].id) damaged();
  return fields;
}

bool isStandardLayout(const Section& section) {
  const auto* layout = organizer::findLayout(section.kind);
  if (!layout || layout->fields.size() != section.fields.size()) return false;
  for (std::size_t i = 0; i < section.fields.size(); ++i) {
    const auto& f = layout->fields[i];
    if (f.name != section.fields[i].name || f.id != section.fields[i].id || f.type != section.fields[i].type)
      return false;
  }
  return true;
}

const Field* fieldNamed(const Section& section, std::string_view name) {
  for (const auto& f : section.fields)
    if (f.name == name) return &f;
  return nullptr;
}

constexpr std::string_view kRecordIdKey = "id";
constexpr std::string_view kAlarmKey = "alarm";

Record recordFromJson(const Section& section, const json& j) {
  if (!j.is_object()) damaged();
  Record record;
  record.id = unsignedFromJson(j.at(kRecordIdKey), 0xFFFFFFFF);
  if (record.id == 0) damaged();
  for (const auto& [name, value] : j.items()) {
    if (name == kRecordIdKey) continue;
    if (name == kAlarmKey) {
      record.alarm = keyFromJson(value);
      continue;
    }
    const Field* field = fieldNamed(section, toAnsi(name));
    if (!field) damaged();
    record.values[field->id] = valueFromJson(field->type, value);
  }
  const Field* uniq = fieldNamed(section, "__UniqID");
  if (!uniq || !record.values.contains(uniq->id)) damaged();
  std::memcpy(&record.key, record.values[uniq->id].data(), sizeof record.key);
  return record;
}

json recordToJson(const Section& section, const Record& record) {
  json j = json::object();
  j[kRecordIdKey] = record.id;
  if (record.alarm) j[kAlarmKey] = keyJson(*record.alarm);
  for (const auto& [id, bytes] : record.values) {
    const Field* field = section.field(id);
    if (field && bytes != emptyValue(field->type)) j[toUtf8(field->name)] = valueToJson(field->type, bytes);
  }
  return j;
}

// The stand-in only checks the password; the file itself is plain. The hash keeps the
// password itself out of the file.
std::string passwordHash(std::string_view password) {
  std::uint64_t hash = 1469598103934665603ull;
  const std::string salted = std::string("tessaline-organizer:").append(password);
  for (const char c : salted) {
    hash ^= static_cast<std::uint8_t>(c);
    hash *= 1099511628211ull;
  }
  return formatString("%016llx", static_cast<unsigned long long>(hash));
}

std::optional<std::string> readWholeFile(const std::string& path, OrgError& error) {
  UniqueFileHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) {
    const DWORD why = GetLastError();
    error = why == ERROR_SHARING_VIOLATION || why == ERROR_LOCK_VIOLATION ? orgapi::kErrFileInUse
            : why == ERROR_ACCESS_DENIED                                  ? orgapi::kErrReadOnly
                                                                          : orgapi::kErrNotFound;
    return std::nullopt;
  }
  const DWORD size = GetFileSize(file.get(), nullptr);
  if (size == INVALID_FILE_SIZE || size > kMaxFileSize) {
    error = orgapi::kErrDamaged;
    return std::nullopt;
  }
  std::string text(size, '\0');
  DWORD read = 0;
  if (size > 0 && (!ReadFile(file.get(), text.data(), size, &read, nullptr) || read != size)) {
    error = orgapi::kErrNotFound;
    return std::nullopt;
  }
  return text;
}

}  // namespace

const Field* Section::field(std::int32_t id) const {
  for (const auto& f : fields)
    if (f.id == id) return &f;
  return nullptr;
}

Record* Section::find(const OrgUniqueKey& key) {
  const auto at = byKey.find(keyIndex(key));
  return at == byKey.end() ? nullptr : &records.at(at->second);
}

std::uint64_t keyIndex(const OrgUniqueKey& key) { return (std::uint64_t{key.second} << 32) | key.record; }

Bytes emptyValue(FieldType type) {
  switch (type) {
    case organizer::kUniqueIdField:
    case organizer::kDateTimeField:
      return Bytes(8, 0);
    case organizer::kTextField:
    case organizer::kNoteField:
    case organizer::kMultiTextField:
      return Bytes{0};
    case organizer::kTripleField:
      return Bytes{0xFF, 0xFF, 0xFF, 0};
    default:
      return Bytes(integerWidth(type), 0);
  }
}

std::optional<Bytes> valueFromCaller(FieldType type, std::int32_t length, const void* value) {
  if (!value) return std::nullopt;
  const auto* bytes = static_cast<const std::uint8_t*>(value);
  const auto* text = static_cast<const char*>(value);
  switch (type) {
    case organizer::kTextField:
    case organizer::kNoteField: {
      const std::size_t n = length == orgapi::kTextLength
                                ? boundedLength(text, kMaxScan)
                                : boundedLength(text, static_cast<std::size_t>(length));
      if (length < orgapi::kTextLength) return std::nullopt;
      return textBytes({text, n});
    }
    case organizer::kMultiTextField: {
      if (length < orgapi::kTextLength) return std::nullopt;
      const std::size_t n =
          length == orgapi::kTextLength ? listLength(text) : static_cast<std::size_t>(length);
      std::vector<std::string> items;
      for (const auto item : listItems({bytes, n})) items.emplace_back(item);
      return listBytes(items);
    }
    case organizer::kDateTimeField:
    case organizer::kUniqueIdField:
      if (length != 8) return std::nullopt;
      return Bytes(bytes, bytes + 8);
    default: {
      // Integers are taken from any of the three widths and kept at the field's own.
      const std::size_t width = integerWidth(type);
      if (width == 0 || (length != 1 && length != 2 && length != 4)) return std::nullopt;
      return littleEndian(readLittleEndian(bytes, static_cast<std::size_t>(length)), width);
    }
  }
}

std::optional<Bytes> valueFromSlot(FieldType type, const void* value) {
  const std::size_t width = integerWidth(type);
  const std::int32_t length = width ? static_cast<std::int32_t>(width)
                              : type == organizer::kDateTimeField || type == organizer::kUniqueIdField
                                  ? 8
                                  : orgapi::kTextLength;
  return valueFromCaller(type, length, value);
}

std::optional<Store> Store::load(const std::string& path, OrgError& error) {
  const auto text = readWholeFile(path, error);
  if (!text) return std::nullopt;
  try {
    const json j = json::parse(*text);
    if (j.at("format").get<std::string>() != kFormatName || j.at("version").get<int>() != kFormatVersion)
      damaged();
    Store store;
    store.fileId_ = j.at("fileId").get<std::uint32_t>();
    store.nextRecordId_ = j.value("nextRecordId", 1u);
    store.release = j.value("release", 97);
    store.state = j.value("state", 0);
    store.flag = j.value("flag", 0);
    store.passwordHash_ = j.value("passwordHash", std::string());
    // A person may protect a file by writing its password in clear; it is kept as a hash.
    if (j.contains("password"))
      store.passwordHash_ = passwordHash(toAnsi(j.at("password").get<std::string>()));
    for (const auto& s : j.at("sections")) {
      Section section;
      section.name = toAnsi(s.at("name").get<std::string>());
      section.kind = s.at("kind").get<std::int32_t>();
      section.flags = s.value("flags", 0u);
      section.fields = fieldsFromJson(s, section.kind);
      if (section.name.empty() || store.section(section.name)) damaged();
      for (const auto& r : s.value("records", json::array())) {
        Record record = recordFromJson(section, r);
        if (section.records.contains(record.id) || section.byKey.contains(keyIndex(record.key))) damaged();
        store.nextRecordId_ = std::max(store.nextRecordId_, record.id + 1);
        section.byKey[keyIndex(record.key)] = record.id;
        section.records.emplace(record.id, std::move(record));
      }
      store.sections.push_back(std::move(section));
    }
    return store;
  } catch (const Damaged&) {
  } catch (const json::exception&) {
  }
  error = orgapi::kErrDamaged;
  return std::nullopt;
}

bool Store::save(const std::string& path) const {
  json j = {{"format", kFormatName}, {"version", kFormatVersion},     {"release", release},
            {"fileId", fileId_},     {"nextRecordId", nextRecordId_}, {"state", state},
            {"flag", flag}};
  if (!passwordHash_.empty()) j["passwordHash"] = passwordHash_;
  json sectionsJson = json::array();
  for (const auto& section : sections) {
    json s = {{"name", toUtf8(section.name)}, {"kind", section.kind}};
    if (section.flags) s["flags"] = section.flags;
    if (!isStandardLayout(section)) {
      json fields = json::array();
      for (const auto& f : section.fields)
        fields.push_back({{"name", toUtf8(f.name)}, {"id", f.id}, {"type", f.type}});
      s["fields"] = fields;
    }
    json records = json::array();
    for (const auto& [id, record] : section.records) records.push_back(recordToJson(section, record));
    s["records"] = std::move(records);
    sectionsJson.push_back(std::move(s));
  }
  j["sections"] = std::move(sectionsJson);
  const std::string text = j.dump(1);

  return !replaceFileWhole(path, text);
}

bool Store::passwordMatches(const std::string& password) const {
  return passwordHash(password) == passwordHash_;
}

Section* Store::section(std::string_view name) {
  for (auto& s : sections)
    if (s.name == name) return &s;
  return nullptr;
}

Section* Store::reminder() { return section(organizer::kReminderSection); }

Record& Store::create(Section& section) {
  Record record;
  record.id = nextRecordId_++;
  record.key = {record.id, fileId_};
  if (const Field* uniq = fieldNamed(section, "__UniqID")) record.values[uniq->id] = keyBytes(record.key);
  section.byKey[keyIndex(record.key)] = record.id;
  return section.records.emplace(record.id, std::move(record)).first->second;
}

void Store::remove(Section& section, std::uint32_t recordId) {
  const auto at = section.records.find(recordId);
  if (at == section.records.end()) return;
  const Record record = std::move(at->second);
  section.byKey.erase(keyIndex(record.key));
  section.records.erase(at);

  Section* reminders = reminder();
  if (!reminders) return;
  if (&section != reminders && record.alarm) {
    if (const Record* alarm = reminders->find(*record.alarm)) remove(*reminders, alarm->id);
  } else if (&section == reminders) {
    // The owner of a removed alarm record loses its alarm.
    const auto owner = record.values.find(organizer::reminder_field::kOwner);
    if (owner == record.values.end()) return;
    OrgUniqueKey key;
    std::memcpy(&key, owner->second.data(), sizeof key);
    for (auto& s : sections) {
      if (Record* r = s.find(key); r && &s != reminders) {
        r->alarm.reset();
        r->values.erase(organizer::common_field::kAlarmFlag);
      }
    }
  }
}

}  // namespace tess::orgstandin

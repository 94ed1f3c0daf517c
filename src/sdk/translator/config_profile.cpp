// The translator's configuration file and the reads of the engine's profile object.

#include <cstring>
#include <string>
#include <string_view>

#include "base/bounded_text.h"
#include "base/lazy.h"
#include "sdk/transfer/transfer_status.h"
#include "sdk/translator/cjx_xlate.h"

namespace {

constexpr char kProfileSource[] = "cjxxprofacc";
constexpr char kConfigExtension[] = ".CFG";
constexpr JXStatus kNoItem = -1;

bool onWindows9x() { return (::GetVersion() & 0x80000000u) != 0; }

std::string_view textOf(const JXProfileText& text) {
  if (text.length == kJxProfileTextAbsent || !text.text || text.length < 0) return {};
  return {text.text, static_cast<std::size_t>(text.length)};
}

bool present(const JXProfileText& text) { return text.length != kJxProfileTextAbsent && text.text; }

struct List {
  const JXProfileItem* items;
  std::int32_t count;
};

List firstList(const CJXXProfile& p) { return {p.first, p.first ? p.firstCount : 0}; }
List secondList(const CJXXProfile& p) { return {p.second, p.second ? p.secondCount : 0}; }

// The first item of `id` in a list kept in ascending id order.
const JXProfileItem* findItem(List list, std::int32_t id) {
  for (std::int32_t i = 0; i < list.count && list.items[i].id <= id; ++i)
    if (list.items[i].id == id) return &list.items[i];
  return nullptr;
}

// A profile entry from an item: 0, or -1 when its third text holds no ';'.
JXStatus entryOf(const JXProfileItem& item, JXXProfileEntry& entry) {
  entry = JXXProfileEntry{};
  entry.value = item.values[0];
  if (present(item.texts[2])) {
    const std::string_view third = textOf(item.texts[2]);
    const auto separator = third.find(';');
    if (separator == std::string_view::npos)
      return JXUTErrS(kProfileSource, __LINE__, "no ';' in the profile value", kNoItem);
    entry.texts[0] = std::string(third.substr(0, separator));
    entry.texts[1] = std::string(third.substr(separator + 1));
  }
  entry.texts[2] = std::string(textOf(item.texts[0]));
  return kJxOk;
}

}  // namespace

void CJXXConfig::SetPath(const char* directory, const char* name) {
  std::string path(std::string_view(directory ? directory : "").substr(0, MAX_PATH - 1));
  if (!path.empty() && path.back() != '\\') path += '\\';
  path += name ? name : "";
  path += kConfigExtension;
  tess::copyText(path_, path);
  flush_ = onWindows9x() ? 1 : 0;
}

int CJXXConfig::ReadInt(const char* section, const char* key, int* value) const {
  if (!path_[0]) return 0;
  const auto read = static_cast<int>(::GetPrivateProfileIntA(section, key, -1, path_));
  if (read == -1) return 0;
  if (value) *value = read;
  return 1;
}

int CJXXConfig::ReadString(const char* section, const char* key, char* buffer, int* size) const {
  if (!path_[0] || !buffer || !size || *size <= 0) return 0;
  const DWORD read = ::GetPrivateProfileStringA(section, key, "", buffer, static_cast<DWORD>(*size), path_);
  if (read == 0) return 0;
  *size = static_cast<int>(read);
  return 1;
}

void CJXXConfig::Flush() const {
  if (flush_) ::WritePrivateProfileStringA(nullptr, nullptr, nullptr, path_);
}

int CJXXConfig::WriteInt(const char* section, const char* key, unsigned value) const {
  if (!path_[0]) return 0;
  const int written =
      ::WritePrivateProfileStringA(section, key, std::to_string(value).c_str(), path_) ? 1 : 0;
  Flush();
  return written;
}

int CJXXConfig::WriteString(const char* section, const char* key, const char* text) const {
  if (!path_[0]) return 0;
  const int written = ::WritePrivateProfileStringA(section, key, text, path_) ? 1 : 0;
  Flush();
  return written;
}

namespace {
tess::Lazy<CJXXProfAcc> g_profileAccess;
}  // namespace

CJXXProfAcc& CJXXProfAcc::Instance() { return g_profileAccess.get(); }

void CJXXProfAcc::Bind(const CJXXProfile* profile) {
  if (profile != profile_) firstMirrorsSecond_ = false;
  profile_ = profile;
}

JXStatus CJXXProfAcc::GetProfileId(std::int32_t* id) const {
  if (!profile_) return JXUTErr(kProfileSource, __LINE__, kJxProfileMissing, kJxProfileMissing);
  if (id) *id = profile_->id;
  return kJxOk;
}

// With the selector set the id and single-item reads walk the first list and the all-items read
// the second; with it clear the other way round, and once the ids were listed the first list
// reads as the second.
JXStatus CJXXProfAcc::GetItemIds(std::vector<std::int32_t>& ids) {
  ids.clear();
  if (!profile_) return JXUTErr(kProfileSource, __LINE__, kJxProfileMissing, kJxProfileMissing);
  if (!profile_->selector) firstMirrorsSecond_ = true;
  const List list = profile_->selector ? firstList(*profile_) : secondList(*profile_);
  for (std::int32_t i = 0; i < list.count; ++i)
    if (ids.empty() || ids.back() != list.items[i].id) ids.push_back(list.items[i].id);
  return kJxOk;
}

const JXProfileItem* CJXXProfAcc::FirstItem(std::int32_t id) const {
  return findItem(profile_->selector ? firstList(*profile_) : secondList(*profile_), id);
}

JXStatus CJXXProfAcc::GetItems(std::int32_t id, std::vector<JXXProfileEntry>& entries) const {
  entries.clear();
  if (!profile_) return JXUTErr(kProfileSource, __LINE__, kJxProfileMissing, kJxProfileMissing);
  const JXProfileItem* first = FirstItem(id);
  if (!first) return kNoItem;
  if (profile_->kind == kJxProfileKindSwitches && textOf(first->texts[2]).substr(0, 1) != "1") return kJxOk;
  const List list = profile_->selector || firstMirrorsSecond_ ? secondList(*profile_) : firstList(*profile_);
  for (std::int32_t i = 0; i < list.count && list.items[i].id <= id; ++i) {
    if (list.items[i].id != id) continue;
    JXXProfileEntry entry;
    if (const JXStatus status = entryOf(list.items[i], entry); status != kJxOk) return status;
    entries.push_back(std::move(entry));
  }
  return kJxOk;
}

JXStatus CJXXProfAcc::GetItem(std::int32_t id, JXXProfileEntry& entry) const {
  entry = JXXProfileEntry{};
  if (!profile_) return JXUTErr(kProfileSource, __LINE__, kJxProfileMissing, kJxProfileMissing);
  const JXProfileItem* item = FirstItem(id);
  if (!item) return kNoItem;
  if (profile_->kind == kJxProfileKindSwitches && textOf(item->texts[2]).substr(0, 1) != "1") return kJxOk;
  return entryOf(*item, entry);
}

bool CJXXProfAcc::IsEnabled(std::int32_t id) const {
  if (!profile_) return false;
  const JXProfileItem* item = FirstItem(id);
  if (!item) return false;
  const std::string_view third = textOf(item->texts[2]);
  if (third.empty()) return false;
  return profile_->kind != kJxProfileKindSwitches || third[0] == '1';
}

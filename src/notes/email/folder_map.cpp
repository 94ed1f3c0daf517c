// The folder map and its loading from the engine profile.

#include "notes/email/folder_map.h"

#include <algorithm>

#include "base/bounded_text.h"
#include "notes/session/leading_number.h"

namespace tess::notes {
namespace {

constexpr char kSource[] = "jxx_LNts";

}  // namespace

C_FolderMapItem::C_FolderMapItem(std::string group, std::string_view value, std::int32_t group_id)
    : groupName(std::move(group)),
      folderId(static_cast<std::int32_t>(leadingNumber(value))),
      groupId(group_id) {
  const size_t colon = value.find(':');
  folderIdText = std::string(value.substr(0, colon));
  if (colon != std::string_view::npos)
    flags = static_cast<std::int32_t>(leadingNumber(value.substr(colon + 1)));
}

std::string C_FolderMapItem::GetGroupIdText() const {
  return formatString("%ld", static_cast<long>(groupId));
}

void C_FolderMapItem::SetPair(std::int32_t first, std::int32_t second) {
  if (first == second) first = second = 0;
  pairFirst = first, pairSecond = second;
}

JXStatus LoadFolderMap(FolderProfile& profile, FolderMap& map, std::int32_t& notifyFlag) {
  if (profile.profileId(&notifyFlag))
    return JXUTErrS(kSource, __LINE__, "Unable to retrieve Profile Notify Flag", kJxProfileValuesMissing);
  std::vector<std::int32_t> ids;
  if (const auto status = profile.itemIds(&ids)) return status;
  // The first id is the profile's own; the folder groups follow it.
  for (size_t i = 1; i < ids.size(); ++i) {
    ProfileEntry target;
    if (profile.item(ids[i], &target))
      return JXUTErrS(kSource, __LINE__, "Unable to retrieve TargetFolderMapItem", kJxProfileValuesMissing);
    if (!profile.isEnabled(ids[i])) continue;
    std::vector<ProfileEntry> entries;
    if (profile.items(ids[i], &entries))
      return JXUTErrS(kSource, __LINE__, "Unable to retrieve Source Folder Map items",
                      kJxProfileValuesMissing);
    // A group without entries adds nothing; the groups after it still count.
    for (size_t j = 0; j < entries.size(); ++j) {
      C_FolderMapItem item(entries[j].third, entries[j].second, ids[i]);
      // A numbered entry goes in that many places before the end (at the end when the map is
      // shorter than that).
      if (entries[j].number == 0 || j > map.size())
        map.push_back(std::move(item));
      else
        map.insert(map.end() - static_cast<std::ptrdiff_t>(j), std::move(item));
    }
  }
  return kJxOk;
}

const C_FolderMapItem* findFolderGroup(const FolderMap& map, std::string_view value) {
  for (const auto& item : map)
    if (item.GetGroupIdText() == value) return &item;
  return nullptr;
}

const C_FolderMapItem* findFolder(const FolderMap& map, std::int32_t folderId) {
  for (const auto& item : map)
    if (item.folderId == folderId) return &item;
  return nullptr;
}

}  // namespace tess::notes

// The email folder map that the translator reads from the engine's profile: which engine
// group stands for which Notes folder.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

namespace tess::notes {

struct C_FolderMapItem {
  std::string folderIdText;
  std::string groupName;
  std::int32_t folderId = 0;
  std::int32_t groupId = 0;
  std::int32_t pairFirst = 0, pairSecond = 0;
  std::int32_t flags = 0;

  C_FolderMapItem() = default;
  // The folder id is the value's leading number; "id:flags" also gives the flags.
  C_FolderMapItem(std::string group, const std::string& value, std::int32_t group_id);
  void SetPair(std::int32_t first, std::int32_t second) {
    pairFirst = first == second ? 0 : first;
    pairSecond = first == second ? 0 : second;
  }
  std::string GetGroupIdText() const { return std::to_string(groupId); }
};

using FolderMap = std::deque<C_FolderMapItem>;

}  // namespace tess::notes

// Entries of the email folder map.
#include "notes/store/folder_map.h"

#include <cstdlib>

namespace tess::notes {

C_FolderMapItem::C_FolderMapItem(std::string group, const std::string& value, std::int32_t group_id)
    : groupName(std::move(group)), folderId(std::atoi(value.c_str())), groupId(group_id) {
  const auto colon = value.find(':');
  folderIdText = value.substr(0, colon);
  if (colon != std::string::npos) flags = std::atoi(value.c_str() + colon + 1);
}

}  // namespace tess::notes

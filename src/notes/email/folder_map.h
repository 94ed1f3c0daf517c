// The email folder map: which Notes folders the engine synchronises, read from the engine's
// profile. Each profile id from the second on is a folder group; each entry of an enabled group
// names one Notes folder by its note id, written "id" or "id:flags".
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "contracts/jx_status.h"
#include "notes/session/notes_status.h"

namespace tess::notes {

// The folder id the folder map gives the outbox: it has no Notes folder and is never scanned.
inline constexpr std::int32_t kOutboxFolderId = 9999;
// Folder flags of the folder records and folder map entries.
inline constexpr std::int32_t kInboxFolderFlag = 0x100;
inline constexpr std::int32_t kOutboxFolderFlag = 0x200;
inline constexpr std::int32_t kOtherFolderFlag = 0x10000000;

struct C_FolderMapItem {
  std::string folderIdText;
  std::string groupName;
  std::int32_t folderId = 0;
  std::int32_t groupId = 0;
  // The folder's first and end positions among the email entries; both 0 for an empty folder.
  std::int32_t pairFirst = 0, pairSecond = 0;
  std::int32_t flags = 0;

  C_FolderMapItem() = default;
  // The folder id is the value's leading number; "id:flags" also gives the flags.
  C_FolderMapItem(std::string group, std::string_view value, std::int32_t group_id);
  void SetPair(std::int32_t first, std::int32_t second);
  // The group id as the engine's "_FolderGroup" value.
  std::string GetGroupIdText() const;
};

using FolderMap = std::deque<C_FolderMapItem>;

// One entry of a profile group.
struct ProfileEntry {
  std::int32_t number = 0;
  std::string first, second, third;
};

// The engine profile as the folder map reads it; each call answers 0 or a failure.
class FolderProfile {
 public:
  virtual ~FolderProfile() = default;
  virtual JXStatus profileId(std::int32_t* id) = 0;
  virtual JXStatus itemIds(std::vector<std::int32_t>* ids) = 0;
  virtual JXStatus item(std::int32_t id, ProfileEntry* entry) = 0;
  virtual bool isEnabled(std::int32_t id) = 0;
  virtual JXStatus items(std::int32_t id, std::vector<ProfileEntry>* entries) = 0;
};

// Fills `map` from the profile and sets `notifyFlag` to the profile id; 0 or 4190 (reported).
JXStatus LoadFolderMap(FolderProfile& profile, FolderMap& map, std::int32_t& notifyFlag);

// The first entry whose group id text is `value`, or null.
const C_FolderMapItem* findFolderGroup(const FolderMap& map, std::string_view value);
// The first entry of folder `folderId`, or null.
const C_FolderMapItem* findFolder(const FolderMap& map, std::int32_t folderId);

}  // namespace tess::notes

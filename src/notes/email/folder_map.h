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

namespace tess::notes {

// The folder id the folder map gives the outbox: it has no Notes folder and is never scanned.
inline constexpr std::int32_t kOutboxFolderId = 9999;
// Folder flags of the folder records and folder map entries.
inline constexpr std::int32_t kInboxFolderFlag = 0x100;
inline constexpr std::int32_t kOutboxFolderFlag = 0x200;
inline constexpr std::int32_t kOtherFolderFlag = 0x10000000;

inline constexpr JXStatus kJxProfileValuesMissing = 4190;

class C_FolderMapItem {
 public:
  C_FolderMapItem(std::string groupName, std::string_view valueText, std::int32_t groupId);

  const std::string& folderIdText() const { return folderIdText_; }
  const std::string& groupName() const { return groupName_; }
  std::int32_t folderId() const { return folderId_; }
  void setFolderId(std::int32_t id) { folderId_ = id; }
  std::int32_t groupId() const { return groupId_; }
  std::int32_t flags() const { return flags_; }
  // The group id as the engine's "_FolderGroup" value.
  std::string GetGroupIdText() const;

  // The folder's first and end positions among the email entries; both 0 for an empty folder.
  void SetPair(std::int32_t first, std::int32_t end);
  std::int32_t first() const { return first_; }
  std::int32_t end() const { return end_; }

 private:
  std::string folderIdText_;
  std::string groupName_;
  std::int32_t folderId_ = 0;
  std::int32_t groupId_ = 0;
  std::int32_t first_ = 0, end_ = 0;
  std::int32_t flags_ = 0;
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

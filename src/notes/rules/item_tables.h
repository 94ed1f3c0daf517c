// The Notes items that the translator writes for each data category: how each is created, the
// group it belongs to, its default text and the items it is composed from. The cursor walks the
// table of the category being synchronised; the tables' per-record state (written marks, the
// optional group's include bits) is process-wide and restored by Reset before every record.
#pragma once

#include <cstdint>
#include <string>

#include "notes/session/notes_status.h"

namespace tess::notes {

// Row flags.
inline constexpr std::uint32_t kRowInclude = 0x1;   // written with its default at commit
inline constexpr std::uint32_t kRowComposed = 0x2;  // built from its parts at commit
inline constexpr std::uint32_t kGroupPlain = 0x100;
inline constexpr std::uint32_t kGroupAlarm = 0x200;
inline constexpr std::uint32_t kGroupCompleted = 0x400;
inline constexpr std::uint32_t kGroupOptional = 0x800;  // include bit follows the engine's value
inline constexpr std::uint32_t kGroupMask = 0x3f00;
inline constexpr std::uint32_t kRowDerived = 0x1000;      // read through its first part
inline constexpr std::uint32_t kRowNotComposed = 0x2000;  // left out of the commit pass
inline constexpr std::uint32_t kGroupsAfterReset = kGroupPlain | kGroupOptional;

// Notes item flags handed to item creation.
inline constexpr std::uint16_t kItemSign = 0x1;
inline constexpr std::uint16_t kItemSummary = 0x4;
inline constexpr std::uint16_t kItemAuthors = 0x20;
inline constexpr std::uint16_t kItemNames = 0x40;
inline constexpr std::uint16_t kItemProtected = 0x200;

// Notes item types.
inline constexpr std::uint32_t kTypeRichText = 0x1;
inline constexpr std::uint32_t kTypeNumbers = 0x301;
inline constexpr std::uint32_t kTypeDatetime = 0x401;
inline constexpr std::uint32_t kTypeText = 0x501;
inline constexpr std::uint32_t kTypeTimeRange = 0x80000401;

// Composition modes.
enum ComposeMode : std::int32_t {
  kComposeRange = 0,
  kComposeLines = 1,
  kComposeWords = 3,
  kComposeCopy = 4,  // text: copy; date-time: date and time of the part
  kComposeDate = 5,
  kComposeTime = 6,
  kComposeCreated = 7,
  kComposeNameWords = 8,
  kComposeEarlierDate = 9,
  kComposeEarlierDateIfSet = 10,
  kComposeEarlierDateTime = 11,
  kComposeEarlierDateTimeIfSet = 12,
  kComposeNow = 13,
  kComposeUserName = 14,
};

inline constexpr int kMaxParts = 4;

struct ItemParts {
  std::int32_t count;
  std::int32_t mode;
  const char* names[kMaxParts];
};

struct ItemRow {
  const char* name;
  std::uint32_t flags;
  std::uint16_t itemFlags;
  std::uint32_t type;
  std::int32_t written;
  const char* defaultText;
  const ItemParts* parts;
};

enum class ItemTableId {
  None,
  Calendar,
  CalendarVariant,
  Company,
  Address129,
  Address,
  ToDo,
  Journal,
  Email
};

// The table that a category, subtype and field-map id use; nothing for an unknown category.
bool chooseItemTable(int fieldMapId, int category, int subtype, ItemTableId* out);

// The rows of a table, process-wide and writable.
ItemRow* itemTableRows(ItemTableId table, int* count);

// A cursor over the item table of the current category.
class C_LotusNotes_FieldTable {
 public:
  C_LotusNotes_FieldTable();
  C_LotusNotes_FieldTable(const C_LotusNotes_FieldTable& other);
  C_LotusNotes_FieldTable& operator=(const C_LotusNotes_FieldTable& other) = default;
  ~C_LotusNotes_FieldTable();

  // 1, or 0 for an unknown category (which leaves no table selected).
  int Select(int fieldMapId, int category, int subtype);
  int Find(const char* name);
  int First();
  int Next();
  void Reset();

  bool HasRow() const { return row_ >= 0; }
  ItemRow& Row() const { return rows_[row_]; }
  int RowIndex() const { return row_; }
  int Category() const { return category_; }
  int RowCount() const { return rowCount_; }
  ItemTableId Table() const { return table_; }

  std::uint32_t FlagTest(std::uint32_t mask) const { return HasRow() ? Row().flags & mask : 0; }
  std::uint32_t GroupTest(std::uint32_t mask) const { return groups_ & mask; }
  bool GroupEnabled() const { return HasRow() && (Row().flags & kGroupMask & groups_) != 0; }
  void EnableGroup(std::uint32_t group) { groups_ |= group; }
  void DisableGroup(std::uint32_t group) { groups_ &= ~group; }
  std::uint32_t Groups() const { return groups_; }

  int PartCount() const { return parts_ ? parts_->count : 0; }
  int PartMode() const { return parts_ ? parts_->mode : -1; }
  const char* FirstPart();
  const char* NextPart();

 private:
  void loadRow(int index);

  int fieldMapId_ = 0;
  int category_ = kCategoryNone;
  int subtype_ = 0;
  std::uint32_t groups_ = kGroupsAfterReset;
  ItemTableId table_ = ItemTableId::None;
  ItemRow* rows_ = nullptr;
  int rowCount_ = 0;
  int row_ = -1;
  const ItemParts* parts_ = nullptr;
  int part_ = -1;
};

}  // namespace tess::notes

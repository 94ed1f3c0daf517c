// The item tables of the seven kinds of note, and the cursor over them.
#include "notes/rules/item_tables.h"

#include <windows.h>

#include <array>
#include <cstring>
#include <string>

#include "contracts/jx_status.h"

namespace tess::notes {
namespace {

constexpr const char* kNoDate = "01/01/1900 00:00:00";
constexpr const char* kNoDay = "01/01/1900";

// Parts records, one per distinct composition.
constexpr ItemParts kAlarmParts{4, kComposeRange, {"$Alarm", "$AlarmTime", "$AlarmOffset", "StartDate"}};
constexpr ItemParts kUserName{1, kComposeUserName, {nullptr}};
constexpr ItemParts kFromCalendarDateTime{1, kComposeCopy, {"CalendarDateTime"}};
constexpr ItemParts kFromEndDateTime{1, kComposeRange, {"EndDateTime"}};
constexpr ItemParts kTimeRange{2, kComposeRange, {"CalendarDateTime", "EndDateTime"}};
constexpr ItemParts kOfficeAddress{3, kComposeLines, {"OfficeStreetAddress", "OfficeCity", "OfficeState"}};
constexpr ItemParts kHomeAddress{3, kComposeLines, {"StreetAddress", "City", "State"}};
constexpr ItemParts kFullName{2, kComposeNameWords, {"FirstName", "LastName"}};
constexpr ItemParts kFullNameWords{2, kComposeWords, {"FirstName", "LastName"}};
constexpr ItemParts kHomeFromDisplay{1, kComposeCopy, {"DisplayHomeAddress"}};
constexpr ItemParts kNow{1, kComposeNow, {nullptr}};
constexpr ItemParts kStartFromDue{1, kComposeEarlierDate, {"DueDateTime"}};
constexpr ItemParts kCalendarFromStart{1, kComposeEarlierDateTimeIfSet, {"StartDateTime"}};
constexpr ItemParts kCreated{1, kComposeCreated, {nullptr}};
constexpr ItemParts kPostedTime{1, kComposeTime, {"PostedDate"}};
constexpr ItemParts kPostedDay{1, kComposeDate, {"PostedDate"}};
constexpr ItemParts kPosted{1, kComposeCopy, {"PostedDate"}};
constexpr ItemParts kTempPosted{1, kComposeCopy, {"TempPostedDate"}};

constexpr std::uint16_t S = kItemSummary;
constexpr std::uint32_t TX = kTypeText, NU = kTypeNumbers, DT = kTypeDatetime, RT = kTypeRichText,
                        TR = kTypeTimeRange;

ItemRow gCalendar[] = {
    {"$Alarm", 0x201, S, NU, 0, "1", nullptr},
    {"$AlarmDate", 0x3200, S, DT, 0, kNoDate, &kAlarmParts},
    {"$AlarmDescription", 0x201, S, TX, 0, nullptr, nullptr},
    {"$AlarmTime", 0x201, S, DT, 0, kNoDate, &kAlarmParts},
    {"$BusyName", 0x101, S, TX, 0, nullptr, &kUserName},
    {"$BusyPriority", 0x101, S, TX, 0, nullptr, nullptr},
    {"$PublicAccess", 0x100, S, TX, 0, nullptr, nullptr},
    {"_ViewIcon", 0x101, S, NU, 0, "160", nullptr},
    {"AppointmentType", 0x101, S, TX, 0, "0", nullptr},
    {"Body", 0x101, S, RT, 0, nullptr, nullptr},
    {"BookFreeTime", 0x101, S, TX, 0, "", nullptr},
    {"CalendarDate", 0x1000, S, DT, 0, kNoDate, &kFromCalendarDateTime},
    {"CalendarDateTime", 0x103, S, DT, 0, kNoDate, nullptr},
    {"CHAIR", 0x101, S, TX, 0, nullptr, &kUserName},
    {"Duration", 0x101, S, NU, 0, "1", nullptr},
    {"EndDate", 0x1000, S, DT, 0, kNoDate, &kFromEndDateTime},
    {"EndDateTime", 0x101, S, DT, 0, kNoDate, nullptr},
    {"ExcludeFromView", 0x101, S, TX, 0, "D", nullptr},
    {"Form", 0x101, S, TX, 0, "Appointment", nullptr},
    {"OrgConfidential", 0x101, S, TX, 0, "", nullptr},
    {"PRINCIPAL", 0x101, S, TX, 0, nullptr, &kUserName},
    {"ReminderTime", 0x103, S, DT, 0, kNoDate, &kFromCalendarDateTime},
    {"StartDate", 0x103, S, DT, 0, kNoDate, &kFromCalendarDateTime},
    {"StartDateTime", 0x103, S, DT, 0, kNoDate, &kFromCalendarDateTime},
    {"Subject", 0x101, S, TX, 0, nullptr, nullptr},
    {"Room", 0x801, S, TX, 0, nullptr, nullptr},
    {"RoomAvailable", 0x801, S, TX, 0, nullptr, nullptr},
    {"RoomRequired", 0x801, S, TX, 0, nullptr, nullptr},
    {"RoomToReserve", 0x801, S, TX, 0, nullptr, nullptr},
    {"TimeRange", 0x103, S, TR, 0, kNoDate, &kTimeRange},
    {"ORGTABLE", 0x101, S, TX, 0, "C0", nullptr},
};

ItemRow gCalendarVariant[] = {
    {"$Alarm", 0x201, S, NU, 0, "1", nullptr},
    {"$AlarmDescription", 0x201, S, TX, 0, nullptr, nullptr},
    {"$AlarmTime", 0x201, S, DT, 0, kNoDate, nullptr},
    {"$BusyName", 0x101, S, TX, 0, nullptr, &kUserName},
    {"$BusyPriority", 0x101, S, TX, 0, nullptr, nullptr},
    {"_ViewIcon", 0x101, S, NU, 0, "63", nullptr},
    {"AppointmentType", 0x101, S, TX, 0, "1", nullptr},
    {"Body", 0x101, S, RT, 0, nullptr, nullptr},
    {"BookFreeTime", 0x101, S, TX, 0, "", nullptr},
    {"CalendarDateTime", 0x101, S, DT, 0, kNoDate, &kFromCalendarDateTime},
    {"Form", 0x101, S, TX, 0, "Appointment", nullptr},
    {"StartDate", 0x101, S, DT, 0, kNoDate, nullptr},
    {"StartDateTime", 0x101, S, DT, 0, kNoDate, &kFromCalendarDateTime},
    {"Subject", 0x101, S, TX, 0, nullptr, nullptr},
    {"EndDateTime", 0x103, S, DT, 0, kNoDate, &kFromCalendarDateTime},
    {"ORGTABLE", 0x101, S, TX, 0, "A0", nullptr},
};

constexpr std::uint16_t SN = kItemSummary | kItemNames;
constexpr std::uint16_t SP = kItemSummary | kItemProtected;

// The phone label defaults come from the string table; see loadPhoneLabels.
ItemRow gAddress[] = {
    {"Assistant", 0x101, SN, TX, 0, nullptr, nullptr},
    {"BusinessAddress", 0x103, S, TX, 0, nullptr, &kOfficeAddress},
    {"CellPhoneNumber", 0x101, S, TX, 0, nullptr, nullptr},
    {"Categories", 0x101, S, TX, 0, nullptr, nullptr},
    {"Children", 0x101, SN, TX, 0, nullptr, nullptr},
    {"City", 0x101, S, TX, 0, nullptr, nullptr},
    {"Comment", 0x101, S, RT, 0, nullptr, nullptr},
    {"CompanyName", 0x101, S, TX, 0, nullptr, nullptr},
    {"country", 0x101, S, TX, 0, nullptr, nullptr},
    {"Department", 0x101, S, TX, 0, nullptr, nullptr},
    {"DisplayHomeAddress", 0x103, S, TX, 0, nullptr, &kHomeAddress},
    {"Form", 0x101, S, TX, 0, "Person", nullptr},
    {"FirstName", 0x101, S, TX, 0, nullptr, nullptr},
    {"FullName", 0x103, 0x244, TX, 0, nullptr, &kFullName},
    {"HomeAddress", 0x103, S, TX, 0, nullptr, &kHomeFromDisplay},
    {"HomeFAXPhoneNumber", 0x101, S, TX, 0, nullptr, nullptr},
    {"JobTitle", 0x101, S, TX, 0, nullptr, nullptr},
    {"LastName", 0x101, S, TX, 0, nullptr, nullptr},
    {"Location", 0x101, S, TX, 0, nullptr, nullptr},
    {"MailAddress", 0x101, SN, TX, 0, nullptr, nullptr},
    {"Manager", 0x101, S, TX, 0, nullptr, nullptr},
    {"MiddleInitial", 0x101, S, TX, 0, nullptr, nullptr},
    {"OfficeCountry", 0x101, S, TX, 0, nullptr, nullptr},
    {"OfficeCity", 0x101, S, TX, 0, nullptr, nullptr},
    {"OfficeFAXPhoneNumber", 0x101, S, TX, 0, nullptr, nullptr},
    {"OfficePhoneNumber", 0x101, S, TX, 0, nullptr, nullptr},
    {"OfficeState", 0x101, S, TX, 0, nullptr, nullptr},
    {"OfficeStreetAddress", 0x101, S, TX, 0, nullptr, nullptr},
    {"OfficeZip", 0x101, S, TX, 0, nullptr, nullptr},
    {"PhoneLabel_1", 0x101, S, TX, 0, nullptr, nullptr},
    {"PhoneLabel_2", 0x101, S, TX, 0, nullptr, nullptr},
    {"PhoneLabel_3", 0x101, S, TX, 0, nullptr, nullptr},
    {"PhoneLabel_4", 0x101, S, TX, 0, nullptr, nullptr},
    {"PhoneLabel_5", 0x101, S, TX, 0, nullptr, nullptr},
    {"PhoneLabel_6", 0x101, S, TX, 0, nullptr, nullptr},
    {"PhoneNumber", 0x101, S, TX, 0, nullptr, nullptr},
    {"PhoneNumber_6", 0x101, S, TX, 0, nullptr, nullptr},
    {"ShortName", 0x101, S, TX, 0, nullptr, nullptr},
    {"Spouse", 0x101, SN, TX, 0, nullptr, nullptr},
    {"State", 0x101, S, TX, 0, nullptr, nullptr},
    {"StreetAddress", 0x101, S, TX, 0, nullptr, nullptr},
    {"Title", 0x101, S, TX, 0, nullptr, nullptr},
    {"Type", 0x101, SP, TX, 0, "Person", nullptr},
    {"WebSite", 0x101, S, TX, 0, nullptr, nullptr},
    {"Zip", 0x101, S, TX, 0, nullptr, nullptr},
    {"Suffix", 0x101, S, TX, 0, nullptr, nullptr},
};

ItemRow gAddress129[] = {
    {"Assistant", 0x101, SN, TX, 0, nullptr, nullptr},
    {"CellPhoneNumber", 0x101, S, TX, 0, nullptr, nullptr},
    {"Certificate", 0x101, SP, TX, 0, nullptr, nullptr},
    {"Children", 0x101, SN, TX, 0, nullptr, nullptr},
    {"City", 0x101, S, TX, 0, nullptr, nullptr},
    {"Comment", 0x101, S, RT, 0, nullptr, nullptr},
    {"CompanyName", 0x101, S, TX, 0, nullptr, nullptr},
    {"country", 0x101, S, TX, 0, nullptr, nullptr},
    {"Department", 0x101, S, TX, 0, nullptr, nullptr},
    {"DocumentAccess", 0x101, 0x264, TX, 0, "[UserModifier]", nullptr},
    {"FirstName", 0x101, S, TX, 0, nullptr, nullptr},
    {"Form", 0x101, S, TX, 0, "Person", nullptr},
    {"FullName", 0x101, 0x244, TX, 0, nullptr, &kFullNameWords},
    {"HomeFAXPhoneNumber", 0x101, S, TX, 0, nullptr, nullptr},
    {"JobTitle", 0x101, S, TX, 0, nullptr, nullptr},
    {"LastName", 0x101, S, TX, 0, nullptr, nullptr},
    {"Location", 0x101, S, TX, 0, nullptr, nullptr},
    {"MailAddress", 0x101, S, TX, 0, nullptr, nullptr},
    {"MailDomain", 0x101, SP, TX, 0, nullptr, nullptr},
    {"MailSystem", 0x101, S, TX, 0, nullptr, nullptr},
    {"Manager", 0x101, S, TX, 0, nullptr, nullptr},
    {"MiddleInitial", 0x101, S, TX, 0, nullptr, nullptr},
    {"OfficeFAXPhoneNumber", 0x101, S, TX, 0, nullptr, nullptr},
    {"OfficePhoneNumber", 0x101, S, TX, 0, nullptr, nullptr},
    {"PhoneNumber", 0x101, S, TX, 0, nullptr, nullptr},
    {"PublicKey", 0x101, SP, TX, 0, nullptr, nullptr},
    {"ShortName", 0x101, SP, TX, 0, nullptr, nullptr},
    {"Spouse", 0x101, S, TX, 0, nullptr, nullptr},
    {"State", 0x101, S, TX, 0, nullptr, nullptr},
    {"StreetAddress", 0x101, S, TX, 0, nullptr, nullptr},
    {"Type", 0x101, SP, TX, 0, "Person", nullptr},
    {"Zip", 0x101, S, TX, 0, nullptr, nullptr},
};

ItemRow gCompany[] = {
    {"City", 0x101, S, TX, 0, nullptr, nullptr},
    {"Comment", 0x101, S, RT, 0, nullptr, nullptr},
    {"CompanyName", 0x101, S, TX, 0, nullptr, nullptr},
    {"country", 0x101, S, TX, 0, nullptr, nullptr},
    {"DocumentAccess", 0x101, 0x264, TX, 0, "[UserModifier]", nullptr},
    {"Form", 0x101, S, TX, 0, "Company", nullptr},
    {"LastName", 0x0, S, TX, 0, nullptr, nullptr},
    {"Location", 0x101, S, TX, 0, nullptr, nullptr},
    {"Manager", 0x101, S, TX, 0, nullptr, nullptr},
    {"OfficeFAXPhoneNumber", 0x101, S, TX, 0, nullptr, nullptr},
    {"OfficePhoneNumber", 0x101, S, TX, 0, nullptr, nullptr},
    {"State", 0x101, S, TX, 0, nullptr, nullptr},
    {"StreetAddress", 0x101, S, TX, 0, nullptr, nullptr},
    {"Type", 0x101, SP, TX, 0, "Company", nullptr},
    {"Zip", 0x101, S, TX, 0, nullptr, nullptr},
};

ItemRow gToDo[] = {
    {"_ViewIcon", 0x101, S, NU, 0, "168", nullptr},
    {"AssignedTo", 0x101, S, TX, 0, "0", &kUserName},
    {"ASSIGNSTATE", 0x101, S, NU, 0, "0", nullptr},
    {"Body", 0x101, S, RT, 0, nullptr, nullptr},
    {"COMPLETEDDATETIME", 0x401, S, DT, 0, kNoDay, &kNow},
    {"DueDateTime", 0x101, S, DT, 0, kNoDay, nullptr},
    {"DUESTATE", 0x101, S, NU, 0, "1", nullptr},
    {"ExcludeFromView", 0x101, S, TX, 0, "D", nullptr},
    {"Form", 0x101, S, TX, 0, "Task", nullptr},
    {"From", 0x101, 0x65, TX, 0, nullptr, &kUserName},
    {"Importance", 0x101, S, TX, 0, "99", nullptr},
    {"StartDateTime", 0x103, S, DT, 0, kNoDay, &kStartFromDue},
    {"CalendarDateTime", 0x103, S, DT, 0, kNoDay, &kCalendarFromStart},
    {"Subject", 0x101, S, TX, 0, nullptr, nullptr},
    {"ORGTABLE", 0x101, S, TX, 0, "T0", nullptr},
};

ItemRow gJournal[] = {
    {"Body", 0x101, S, RT, 0, nullptr, nullptr},        {"FolderOptions", 0x101, S, NU, 0, "1", nullptr},
    {"Form", 0x101, S, TX, 0, "JournalEntry", nullptr}, {"SavedOnce", 0x101, S, NU, 0, "1", nullptr},
    {"Subject", 0x101, S, TX, 0, nullptr, nullptr},     {"TimeCreated", 0x101, S, DT, 0, kNoDay, &kCreated},
};

ItemRow gEmail[] = {
    {"SendTo", 0x101, SN, TX, 0, nullptr, nullptr},
    {"CopyTo", 0x800, SN, TX, 0, nullptr, nullptr},
    {"BlindCopyTo", 0x800, SN, TX, 0, nullptr, nullptr},
    {"From", 0x101, SN, TX, 0, nullptr, nullptr},
    {"Subject", 0x101, S, TX, 0, nullptr, nullptr},
    {"Body", 0x101, S, RT, 0, nullptr, nullptr},
    {"PostmarkDate", 0x1000, S, DT, 0, nullptr, &kPostedTime},
    {"PostmarkTime", 0x1000, S, DT, 0, nullptr, &kPostedDay},
    {"Importance", 0x800, S, TX, 0, nullptr, nullptr},
    {"Form", 0x101, S, TX, 0, "Memo", nullptr},
    {"SenderTag", 0x101, S, TX, 0, "", nullptr},
    {"PostedDate", 0x800, S, DT, 0, kNoDate, &kPosted},
    {"TempPostedDate", 0x800, S, DT, 0, kNoDate, &kTempPosted},
    {"DeliveredDate", 0x800, S, DT, 0, nullptr, nullptr},
    {"Recipients", 0x800, SN, TX, 0, nullptr, nullptr},
    {"ReturnReceipt", 0x800, S, TX, 0, "", nullptr},
    {"DeliveryPriority", 0x800, S, TX, 0, "", nullptr},
    {"DeliveryReport", 0x800, S, TX, 0, "", nullptr},
};

static_assert(std::size(gCalendar) == 31 && std::size(gCalendarVariant) == 16 && std::size(gAddress) == 46 &&
              std::size(gAddress129) == 32 && std::size(gCompany) == 15 && std::size(gToDo) == 15 &&
              std::size(gJournal) == 6 && std::size(gEmail) == 18);

// The six phone labels, loaded from the string table while any cursor exists.
constexpr int kPhoneLabels = 6;
constexpr int kPhoneLabelSize = 100;
int gCursorCount = 0;
std::array<std::string, kPhoneLabels> gPhoneLabels;

HMODULE pluginModule() {
  if (HMODULE plugin = ::GetModuleHandleA("jxx_LNts.fil")) return plugin;
  HMODULE own = nullptr;
  ::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&pluginModule), &own);
  return own;
}

void loadPhoneLabels() {
  const HMODULE module = pluginModule();
  for (int i = 0; i < kPhoneLabels; ++i) {
    char text[kPhoneLabelSize] = {};
    ::LoadStringA(module, static_cast<UINT>(kJxMsgOfficePhone + i), text, kPhoneLabelSize);
    gPhoneLabels[i] = text;
    const std::string name = "PhoneLabel_" + std::to_string(i + 1);
    for (ItemRow& row : gAddress)
      if (name == row.name) row.defaultText = gPhoneLabels[i].c_str();
  }
}

void freePhoneLabels() {
  for (ItemRow& row : gAddress)
    if (std::strncmp(row.name, "PhoneLabel_", 11) == 0) row.defaultText = nullptr;
  gPhoneLabels = {};
}

}  // namespace

bool chooseItemTable(int fieldMapId, int category, int subtype, ItemTableId* out) {
  switch (category) {
    case kCategoryCalendar:
      *out = subtype == 0 ? ItemTableId::Calendar : ItemTableId::CalendarVariant;
      return true;
    case kCategoryAddress:
      *out = subtype != 0                    ? ItemTableId::Company
             : fieldMapId == kAddressBook129 ? ItemTableId::Address129
                                             : ItemTableId::Address;
      return true;
    case kCategoryToDo:
      *out = ItemTableId::ToDo;
      return true;
    case kCategoryJournal:
      *out = ItemTableId::Journal;
      return true;
    case kCategoryEmail:
      *out = ItemTableId::Email;
      return true;
    case kCategoryNone:
      *out = ItemTableId::None;
      return true;
    default:
      return false;
  }
}

ItemRow* itemTableRows(ItemTableId table, int* count) {
  const auto rows = [count](auto& array) {
    *count = static_cast<int>(std::size(array));
    return array;
  };
  switch (table) {
    case ItemTableId::Calendar:
      return rows(gCalendar);
    case ItemTableId::CalendarVariant:
      return rows(gCalendarVariant);
    case ItemTableId::Company:
      return rows(gCompany);
    case ItemTableId::Address129:
      return rows(gAddress129);
    case ItemTableId::Address:
      return rows(gAddress);
    case ItemTableId::ToDo:
      return rows(gToDo);
    case ItemTableId::Journal:
      return rows(gJournal);
    case ItemTableId::Email:
      return rows(gEmail);
    case ItemTableId::None:
      break;
  }
  *count = 0;
  return nullptr;
}

C_LotusNotes_FieldTable::C_LotusNotes_FieldTable() {
  if (gCursorCount++ == 0) loadPhoneLabels();
}

C_LotusNotes_FieldTable::C_LotusNotes_FieldTable(const C_LotusNotes_FieldTable& other)
    : C_LotusNotes_FieldTable() {
  *this = other;
}

C_LotusNotes_FieldTable::~C_LotusNotes_FieldTable() {
  if (--gCursorCount == 0) freePhoneLabels();
}

int C_LotusNotes_FieldTable::Select(int fieldMapId, int category, int subtype) {
  ItemTableId table = ItemTableId::None;
  const bool known = chooseItemTable(fieldMapId, category, subtype, &table);
  fieldMapId_ = fieldMapId;
  category_ = known ? category : kCategoryNone;
  subtype_ = subtype;
  table_ = table;
  rows_ = itemTableRows(table, &rowCount_);
  row_ = -1;
  parts_ = nullptr;
  part_ = -1;
  return known ? 1 : 0;
}

void C_LotusNotes_FieldTable::loadRow(int index) {
  row_ = index;
  parts_ = index >= 0 ? rows_[index].parts : nullptr;
  part_ = -1;
}

int C_LotusNotes_FieldTable::Find(const char* name) {
  if (!rows_ || !name) return 0;
  for (int i = 0; i < rowCount_; ++i)
    if (std::strcmp(rows_[i].name, name) == 0) return loadRow(i), 1;
  // A name with one extra character in front (a marker some callers add) finds the rest.
  if (*name)
    for (int i = 0; i < rowCount_; ++i)
      if (std::strcmp(rows_[i].name, name + 1) == 0) return loadRow(i), 1;
  return 0;
}

int C_LotusNotes_FieldTable::First() {
  if (rowCount_ == 0) return loadRow(-1), 0;
  return loadRow(0), 1;
}

int C_LotusNotes_FieldTable::Next() {
  if (row_ < 0 || row_ + 1 >= rowCount_) return 0;
  return loadRow(row_ + 1), 1;
}

void C_LotusNotes_FieldTable::Reset() {
  for (int i = 0; i < rowCount_; ++i) {
    rows_[i].written = 0;
    if (rows_[i].flags & kGroupOptional) rows_[i].flags &= ~kRowInclude;
  }
  groups_ = kGroupsAfterReset;
  loadRow(-1);
}

const char* C_LotusNotes_FieldTable::FirstPart() {
  if (!parts_ || parts_->count <= 0) return nullptr;
  part_ = 0;
  return parts_->names[0];
}

const char* C_LotusNotes_FieldTable::NextPart() {
  if (!parts_ || part_ < 0 || part_ + 1 >= parts_->count) return nullptr;
  return parts_->names[++part_];
}

}  // namespace tess::notes

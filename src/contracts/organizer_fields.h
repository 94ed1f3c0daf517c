// The sections of an Organizer file and the numbers of their fields, as the Organizer API
// gives them, with the slots of the blocks that create a record of each kind.
//
// Field ids run from 0 without gaps in every section, so a field's position in the section's
// field table is its id. Shared by the Organizer stand-in and the Organizer plug-in.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace tess::organizer {

// Dated sections name their first two dates alike: field 6 "Date Time - Sta" and field 7
// "Date Time - End", and their field 8 is "Description".

// Section kinds (ordinal 305).
enum SectionKind : std::int32_t {
  // No row of kSectionLayouts has this kind, so findLayout(0) returns null.
  kNoSection = 0,
  kCalendarKind = 256,
  kPlannerKind = 512,
  kToDoKind = 768,
  kAddressKind = 1024,
  // The kinds are multiples of 256 apart from kNotepadKind, which is 1280 + 16. Code that masked
  // off the low byte would turn 1296 into 1280 and could no longer tell the two Notepads apart.
  kOldNotepadKind = 1280,  // the Notepad of older files; the Notepad writer takes it too
  kNotepadKind = 1296,
  kAnniversaryKind = 1536,
  kCallsKind = 1792,
  kReminderKind = 2048,  // "__REMINDER", the alarm records of the whole file
};

inline constexpr std::string_view kReminderSection = "__REMINDER";

// Organizer field types (ordinal 407) and the stored form of their values (ordinal 404).
enum FieldType : std::int32_t {
  // The type numbers have gaps (7 and 9 to 11 are not named here), so a table of sizes or
  // converters cannot be indexed by them without allowing for the holes.
  kU8Field = 1,
  kU16Field = 2,
  kU32Field = 3,
  // The value is 8 bytes long, and both numbers have to be kept: storing only the first 32 bits
  // loses half of the id.
  kUniqueIdField = 4,  // two unsigned 32-bit numbers: record part, second part
  kI32Field = 5,
  kTextField = 6,          // NUL-terminated text
  kDateTimeField = 8,      // OrgDateTime, 8 bytes
  kNoteField = 12,         // NUL-terminated text, plain or RTF
  // With a = 1, b = 2 and c = 3 the word is 0x030201.
  kTripleField = 13,       // three bytes a, b, c in a 32-bit word, a lowest
  // The texts "Home" and "Work" are stored as Home, NUL, Work, NUL, NUL. The final NUL is the
  // empty text that ends the list, so a reader must step from text to text and not stop at the
  // first NUL.
  kMultiTextField = 1030,  // texts each ended by a NUL, the list ended by an empty text
};

// Fields that every record section has.
namespace common_field {
inline constexpr std::int32_t kUniqId = 0;  // "__UniqID"
inline constexpr std::int32_t kConfidential = 1;
// This is a kMultiTextField. An ordinary NUL-terminated text passed as its value lacks the second
// NUL, and a reader would run on past its end.
inline constexpr std::int32_t kCategories = 2;
// One byte (kU8Field), while kConfidential is a 32-bit number; the two flags cannot share a buffer
// type.
inline constexpr std::int32_t kAlarmFlag = 3;  // nonzero when the record has an alarm record
inline constexpr std::int32_t kNotes = 4;
inline constexpr std::int32_t kModified = 5;
}  // namespace common_field

namespace calendar_field {
// The constants are plain integers that mean something only within their own section kind: 9 is
// the location here, the priority in a to-do and the title in an address. The compiler accepts one
// from the wrong namespace, so the kind of the open section has to decide which namespace is used.
inline constexpr std::int32_t kStart = 6;
inline constexpr std::int32_t kEnd = 7;
inline constexpr std::int32_t kDescription = 8;
inline constexpr std::int32_t kLocation = 9;
inline constexpr std::int32_t kPenciledIn = 10;
inline constexpr std::int32_t kCostCode = 11;
inline constexpr std::int32_t kCostRate = 12;
inline constexpr std::int32_t kDontDoubleBook = 13;
// Customer is 14 here because kDontDoubleBook takes 13; in the To Do, Anniversary, Calls and
// Planner sections it is 13. Cost code and cost rate are 11 and 12 in all five.
inline constexpr std::int32_t kCustomer = 14;
inline constexpr std::int32_t kProject = 15;
inline constexpr std::int32_t kTakesTime = 16;
}  // namespace calendar_field

namespace todo_field {
inline constexpr std::int32_t kStart = 6;
// Its name in the file is "Date Time - End", the same as a calendar end, so a search by name finds
// the due date under that caption.
inline constexpr std::int32_t kDue = 7;
inline constexpr std::int32_t kDescription = 8;
inline constexpr std::int32_t kPriority = 9;
inline constexpr std::int32_t kCarryForward = 10;
inline constexpr std::int32_t kCostCode = 11;
inline constexpr std::int32_t kCostRate = 12;
inline constexpr std::int32_t kCustomer = 13;
inline constexpr std::int32_t kProject = 14;
inline constexpr std::int32_t kDuration = 15;
inline constexpr std::int32_t kDoneDate = 16;  // completion date, meaningful with status 4
inline constexpr std::int32_t kStatus = 17;
}  // namespace todo_field

// To Do status values (field 17).
enum ToDoStatus : std::uint32_t { kToDoCurrent = 0, kToDoActive = 1, kToDoFuture = 2, kToDoCompleted = 4 };

namespace anniversary_field {
inline constexpr std::int32_t kDate = 6;
inline constexpr std::int32_t kEndDate = 7;
inline constexpr std::int32_t kDescription = 8;
inline constexpr std::int32_t kRepeatStyle = 9;
inline constexpr std::int32_t kYears = 10;
inline constexpr std::int32_t kCostCode = 11;
inline constexpr std::int32_t kCostRate = 12;
inline constexpr std::int32_t kCustomer = 13;
inline constexpr std::int32_t kProject = 14;
// Month and day are numbers of their own beside the full date in kDate. The creating block has a
// slot for each of the three, so code that fills it has to keep them in agreement.
inline constexpr std::int32_t kMonth = 15;
inline constexpr std::int32_t kDay = 16;
inline constexpr std::int32_t kRepeatedYearly = 17;
inline constexpr std::int32_t kZodiac = 18;
}  // namespace anniversary_field

namespace calls_field {
inline constexpr std::int32_t kStart = 6;
inline constexpr std::int32_t kEnd = 7;
inline constexpr std::int32_t kDescription = 8;
inline constexpr std::int32_t kCallType = 9;
inline constexpr std::int32_t kFollowUp = 10;
inline constexpr std::int32_t kCostCode = 11;
inline constexpr std::int32_t kCostRate = 12;
inline constexpr std::int32_t kCustomer = 13;
inline constexpr std::int32_t kCallFlags = 14;
inline constexpr std::int32_t kCompany = 15;
// The last name comes before the first name here (16, 17); in an address the first name comes
// first (7, 8). Copying a caller to or from an address therefore has to go by constant and not by
// running number.
inline constexpr std::int32_t kLastName = 16;
inline constexpr std::int32_t kFirstName = 17;
inline constexpr std::int32_t kPhone = 18;
}  // namespace calls_field

namespace address_field {
inline constexpr std::int32_t kSalutation = 6;
inline constexpr std::int32_t kFirstName = 7;
inline constexpr std::int32_t kLastName = 8;
inline constexpr std::int32_t kTitle = 9;
inline constexpr std::int32_t kCompany = 10;
inline constexpr std::int32_t kJobTitle = 11;
inline constexpr std::int32_t kDepartment = 12;
inline constexpr std::int32_t kStreet = 13;
inline constexpr std::int32_t kCity = 14;
inline constexpr std::int32_t kState = 15;
inline constexpr std::int32_t kZip = 16;
inline constexpr std::int32_t kPhone = 17;  // its extension is kept apart in field 18
inline constexpr std::int32_t kExtension = 18;
inline constexpr std::int32_t kFax = 19;
inline constexpr std::int32_t kHomePhone = 20;
inline constexpr std::int32_t kMobile = 21;
inline constexpr std::int32_t kPager = 22;
inline constexpr std::int32_t kEmail = 23;
inline constexpr std::int32_t kWebPage = 24;
inline constexpr std::int32_t kCountry = 25;
inline constexpr std::int32_t kHomeStreet = 26;
inline constexpr std::int32_t kHomeCity = 27;
inline constexpr std::int32_t kHomeState = 28;
inline constexpr std::int32_t kHomeZip = 29;
inline constexpr std::int32_t kHomeCountry = 30;
inline constexpr std::int32_t kSpouse = 31;
inline constexpr std::int32_t kBirthday = 32;
inline constexpr std::int32_t kAssistant = 33;
inline constexpr std::int32_t kAssistantPhone = 34;
inline constexpr std::int32_t kKanaName = 35;
inline constexpr std::int32_t kKanaCompany = 36;
inline constexpr std::int32_t kOther = 37;
}  // namespace address_field

namespace notepad_field {
inline constexpr std::int32_t kTitle = 6;
inline constexpr std::int32_t kText = 7;
}  // namespace notepad_field

namespace planner_field {
inline constexpr std::int32_t kStart = 6;
inline constexpr std::int32_t kEnd = 7;
inline constexpr std::int32_t kKeyName = 8;  // "Description": the Planner key name
inline constexpr std::int32_t kColour = 9;
inline constexpr std::int32_t kPattern = 10;
inline constexpr std::int32_t kCostCode = 11;
inline constexpr std::int32_t kCostRate = 12;
inline constexpr std::int32_t kCustomer = 13;
inline constexpr std::int32_t kProject = 14;
inline constexpr std::int32_t kRow = 15;
inline constexpr std::int32_t kKeyId = 16;
}  // namespace planner_field

// The alarm record in "__REMINDER".
namespace reminder_field {
// Reminder records do not start with the common fields. Only id 0 agrees: 1 is the owner and not
// the confidential flag, 3 the hidden flag and not the alarm flag, 4 the offset and not the notes.
// The common_field constants above 0 must not be used on this section.
inline constexpr std::int32_t kUniqId = 0;
// Has the same type as "__UniqID", so the owner's id can be compared with it part by part.
inline constexpr std::int32_t kOwner = 1;  // unique id of the record the alarm belongs to
inline constexpr std::int32_t kTime = 2;
inline constexpr std::int32_t kHidden = 3;  // the display flag, stored inverted: 0 = shown
// An unsigned 16-bit number, at most 65535 minutes or about 45 days. It has no sign, so the
// direction is kept in kBefore.
inline constexpr std::int32_t kOffset = 4;  // minutes
// A visible alarm 15 minutes ahead of its record has kOffset 15, kBefore 1 and kHidden 0; the same
// alarm 15 minutes afterwards differs only in kBefore 0.
inline constexpr std::int32_t kBefore = 5;  // 1 before the time, 0 after
inline constexpr std::int32_t kSound = 6;
inline constexpr std::int32_t kMessage = 7;
inline constexpr std::int32_t kLaunch = 8;
}  // namespace reminder_field

// One row of a section's field table. The id repeats the row's position, so that a row can be used
// on its own once it has been picked out of its table.
struct FieldSpec {
  // No name in these tables is longer than 15 characters, and some captions stop there in
  // mid-word: "Date Time - Sta", "Dont Double Boo". A look-up by name has to use exactly this
  // form.
  std::string_view name;
  std::int32_t id;
  // Decides how the bytes of a value are read and written, and what a slot of the creating block
  // must point to for this field.
  FieldType type;
};

// The rows must stay in id order from 0 to 5, and there must be six of them: each kind's own ids
// begin at 6. A seventh row would move those fields one place on, and position and id would no
// longer agree.
inline constexpr std::array kCommonFields{
    FieldSpec{"__UniqID", common_field::kUniqId, kUniqueIdField},
    FieldSpec{"__fConfidential", common_field::kConfidential, kI32Field},
    FieldSpec{"Categories", common_field::kCategories, kMultiTextField},
    FieldSpec{"__fAlarm", common_field::kAlarmFlag, kU8Field},
    FieldSpec{"Notes", common_field::kNotes, kNoteField},
    FieldSpec{"__Modified", common_field::kModified, kDateTimeField},
};

// The common fields followed by a kind's own.
template <std::size_t N>
constexpr std::array<FieldSpec, kCommonFields.size() + N> withCommonFields(
    const std::array<FieldSpec, N>& own) {
  // Begins as empty names and zeros. The two loops then overwrite all 6 + N elements, so no blank
  // row is left in the result.
  std::array<FieldSpec, kCommonFields.size() + N> all{};
  for (std::size_t i = 0; i < kCommonFields.size(); ++i) all[i] = kCommonFields[i];
  // Rows are placed by their position in `own`; their ids are not looked at. Calendar's own[3],
  // Location, goes to 6 + 3 = 9, which is calendar_field::kLocation. The rows passed in must
  // therefore be in id order, without a gap, starting at 6.
  for (std::size_t i = 0; i < N; ++i) all[kCommonFields.size() + i] = own[i];
  return all;
}

// clang-format off
inline constexpr auto kCalendarFields = withCommonFields(std::array{
    FieldSpec{"Date Time - Sta", calendar_field::kStart, kDateTimeField},
    FieldSpec{"Date Time - End", calendar_field::kEnd, kDateTimeField},
    FieldSpec{"Description", calendar_field::kDescription, kTextField},
    FieldSpec{"Location", calendar_field::kLocation, kTextField},
    FieldSpec{"Penciled In?", calendar_field::kPenciledIn, kU8Field},
    FieldSpec{"Cost Code", calendar_field::kCostCode, kTextField},
    FieldSpec{"Cost Rate", calendar_field::kCostRate, kTextField},
    FieldSpec{"Dont Double Boo", calendar_field::kDontDoubleBook, kU8Field},
    FieldSpec{"Customer", calendar_field::kCustomer, kTextField},
    FieldSpec{"Project", calendar_field::kProject, kTextField},
    FieldSpec{"Takes Time", calendar_field::kTakesTime, kU32Field},
});

// Twelve own rows give 18 fields, ids 0 to 17. Start, due and done are all date-times, while the
// priority is a single byte and the duration and status are 32-bit.
inline constexpr auto kToDoFields = withCommonFields(std::array{
    FieldSpec{"Date Time - Sta", todo_field::kStart, kDateTimeField},
    FieldSpec{"Date Time - End", todo_field::kDue, kDateTimeField},
    FieldSpec{"Description", todo_field::kDescription, kTextField},
    FieldSpec{"Priority", todo_field::kPriority, kU8Field},
    FieldSpec{"Carry Forward", todo_field::kCarryForward, kU8Field},
    FieldSpec{"Cost Code", todo_field::kCostCode, kTextField},
    FieldSpec{"Cost Rate", todo_field::kCostRate, kTextField},
    FieldSpec{"Customer", todo_field::kCustomer, kTextField},
    FieldSpec{"Project", todo_field::kProject, kTextField},
    FieldSpec{"Duration", todo_field::kDuration, kU32Field},
    FieldSpec{"Done Date", todo_field::kDoneDate, kDateTimeField},
    FieldSpec{"Status", todo_field::kStatus, kU32Field},
});

// The numeric widths vary from row to row: repeat style is 8 bits, years 16, and month, day and
// zodiac 32 unsigned, with "Repeated Yearly" a signed 32-bit number. A buffer has to be sized from
// the row's type.
inline constexpr auto kAnniversaryFields = withCommonFields(std::array{
    FieldSpec{"Date Time - Sta", anniversary_field::kDate, kDateTimeField},
    FieldSpec{"Date Time - End", anniversary_field::kEndDate, kDateTimeField},
    FieldSpec{"Description", anniversary_field::kDescription, kTextField},
    FieldSpec{"Repeat Style", anniversary_field::kRepeatStyle, kU8Field},
    FieldSpec{"Years", anniversary_field::kYears, kU16Field},
    FieldSpec{"Cost Code", anniversary_field::kCostCode, kTextField},
    FieldSpec{"Cost Rate", anniversary_field::kCostRate, kTextField},
    FieldSpec{"Customer", anniversary_field::kCustomer, kTextField},
    FieldSpec{"Project", anniversary_field::kProject, kTextField},
    FieldSpec{"Month", anniversary_field::kMonth, kU32Field},
    FieldSpec{"Day", anniversary_field::kDay, kU32Field},
    FieldSpec{"Repeated Yearly", anniversary_field::kRepeatedYearly, kI32Field},
    FieldSpec{"Zodiac", anniversary_field::kZodiac, kU32Field},
});

// Thirteen own rows, ids 6 to 18. Unlike the other kinds with a cost code, Calls has no "Project"
// field; id 14 holds the call flags instead.
inline constexpr auto kCallsFields = withCommonFields(std::array{
    FieldSpec{"Date Time - Sta", calls_field::kStart, kDateTimeField},
    FieldSpec{"Date Time - End", calls_field::kEnd, kDateTimeField},
    FieldSpec{"Description", calls_field::kDescription, kTextField},
    FieldSpec{"Call Type", calls_field::kCallType, kU8Field},
    FieldSpec{"Follow Up", calls_field::kFollowUp, kU8Field},
    FieldSpec{"Cost Code", calls_field::kCostCode, kTextField},
    FieldSpec{"Cost Rate", calls_field::kCostRate, kTextField},
    FieldSpec{"Customer", calls_field::kCustomer, kTextField},
    FieldSpec{"Call Flags", calls_field::kCallFlags, kU32Field},
    FieldSpec{"Company", calls_field::kCompany, kTextField},
    FieldSpec{"Last Name", calls_field::kLastName, kTextField},
    FieldSpec{"First Name", calls_field::kFirstName, kTextField},
    FieldSpec{"Phone", calls_field::kPhone, kTextField},
});

// The longest table: 32 own rows, ids 6 to 37. All of them are texts, the birthday included, so it
// is not to be read as an OrgDateTime.
inline constexpr auto kAddressFields = withCommonFields(std::array{
    FieldSpec{"Salutation", address_field::kSalutation, kTextField},
    FieldSpec{"First Name", address_field::kFirstName, kTextField},
    FieldSpec{"Last Name", address_field::kLastName, kTextField},
    FieldSpec{"Title", address_field::kTitle, kTextField},
    FieldSpec{"Company", address_field::kCompany, kTextField},
    FieldSpec{"Job Title", address_field::kJobTitle, kTextField},
    FieldSpec{"Department", address_field::kDepartment, kTextField},
    FieldSpec{"Street", address_field::kStreet, kTextField},
    FieldSpec{"City", address_field::kCity, kTextField},
    FieldSpec{"State", address_field::kState, kTextField},
    FieldSpec{"Zip", address_field::kZip, kTextField},
    FieldSpec{"Phone", address_field::kPhone, kTextField},
    FieldSpec{"Extension", address_field::kExtension, kTextField},
    FieldSpec{"Fax", address_field::kFax, kTextField},
    FieldSpec{"Home Phone", address_field::kHomePhone, kTextField},
    FieldSpec{"Mobile", address_field::kMobile, kTextField},
    FieldSpec{"Pager", address_field::kPager, kTextField},
    FieldSpec{"E-mail", address_field::kEmail, kTextField},
    FieldSpec{"Web Page", address_field::kWebPage, kTextField},
    FieldSpec{"Country", address_field::kCountry, kTextField},
    FieldSpec{"Home Street", address_field::kHomeStreet, kTextField},
    FieldSpec{"Home City", address_field::kHomeCity, kTextField},
    FieldSpec{"Home State", address_field::kHomeState, kTextField},
    FieldSpec{"Home Zip", address_field::kHomeZip, kTextField},
    FieldSpec{"Home Country", address_field::kHomeCountry, kTextField},
    FieldSpec{"Spouse", address_field::kSpouse, kTextField},
    FieldSpec{"Birthday", address_field::kBirthday, kTextField},
    FieldSpec{"Assistant", address_field::kAssistant, kTextField},
    FieldSpec{"Assistant Phone", address_field::kAssistantPhone, kTextField},
    FieldSpec{"KanaName", address_field::kKanaName, kTextField},
    FieldSpec{"KanaCompany", address_field::kKanaCompany, kTextField},
    FieldSpec{"Other", address_field::kOther, kTextField},
});

// A page has two note-type fields: the body, "Text" (7), and the common "Notes" (4). Either may
// hold plain text or RTF.
inline constexpr auto kNotepadFields = withCommonFields(std::array{
    FieldSpec{"Title", notepad_field::kTitle, kTextField},
    FieldSpec{"Text", notepad_field::kText, kNoteField},
});

// The key appears twice, as its name in "Description" and as a 16-bit number in "KeyID"; the row
// beside it is 32-bit.
inline constexpr auto kPlannerFields = withCommonFields(std::array{
    FieldSpec{"Date Time - Sta", planner_field::kStart, kDateTimeField},
    FieldSpec{"Date Time - End", planner_field::kEnd, kDateTimeField},
    FieldSpec{"Description", planner_field::kKeyName, kTextField},
    FieldSpec{"Colour", planner_field::kColour, kU32Field},
    FieldSpec{"Pattern", planner_field::kPattern, kU32Field},
    FieldSpec{"Cost Code", planner_field::kCostCode, kTextField},
    FieldSpec{"Cost Rate", planner_field::kCostRate, kTextField},
    FieldSpec{"Customer", planner_field::kCustomer, kTextField},
    FieldSpec{"Project", planner_field::kProject, kTextField},
    FieldSpec{"Row", planner_field::kRow, kU32Field},
    FieldSpec{"KeyID", planner_field::kKeyId, kU16Field},
});

// Written out in full and not passed through withCommonFields, because ids 1 to 5 have other
// meanings here. Position still equals id, from 0 to 8.
inline constexpr std::array kReminderFields{
    FieldSpec{"__UniqID", reminder_field::kUniqId, kUniqueIdField},
    FieldSpec{"Owner", reminder_field::kOwner, kUniqueIdField},
    FieldSpec{"Alarm Time", reminder_field::kTime, kDateTimeField},
    FieldSpec{"Hidden", reminder_field::kHidden, kU8Field},
    FieldSpec{"Offset", reminder_field::kOffset, kU16Field},
    FieldSpec{"Before", reminder_field::kBefore, kU16Field},
    FieldSpec{"Sound", reminder_field::kSound, kTextField},
    FieldSpec{"Message", reminder_field::kMessage, kTextField},
    FieldSpec{"Launch", reminder_field::kLaunch, kTextField},
};

// The fields that fill the slots of each kind's record-creating block (ordinals 500-506), in
// slot order. A slot holds a pointer to a value of the field's type, or null for none.
inline constexpr std::array kCalendarSlots{calendar_field::kStart, calendar_field::kEnd, calendar_field::kDescription,
                                           common_field::kCategories, calendar_field::kCostCode,
                                           calendar_field::kCostRate, common_field::kConfidential};
// A slot number is not a field id: slot 0 is field 8 (description) and slot 3 is field 17
// (status). Priority and done date have no slot, so the creating block cannot carry them.
inline constexpr std::array kToDoSlots{todo_field::kDescription, todo_field::kStart,    todo_field::kDue,
                                       todo_field::kStatus,      common_field::kCategories, todo_field::kCostCode,
                                       todo_field::kCostRate,    common_field::kConfidential};
// Slots 1 to 3 are the date, month and day, fields 6, 15 and 16. The end date, repeat style and
// years have no slot.
inline constexpr std::array kAnniversarySlots{
    anniversary_field::kDescription, anniversary_field::kDate,     anniversary_field::kMonth,
    anniversary_field::kDay,         anniversary_field::kRepeatedYearly, common_field::kCategories,
    anniversary_field::kCostCode,    anniversary_field::kCostRate, common_field::kConfidential};
// Eleven slots, with the start first and the description only in slot 6. The end, call type,
// follow-up and customer have no slot.
inline constexpr std::array kCallsSlots{calls_field::kStart,     calls_field::kCallFlags,   calls_field::kLastName,
                                        calls_field::kFirstName, calls_field::kPhone,       calls_field::kCompany,
                                        calls_field::kDescription, common_field::kCategories, calls_field::kCostCode,
                                        calls_field::kCostRate,  common_field::kConfidential};
// The title (field 9) comes ahead of the first and last names (7, 8). From slot 3 to slot 30 the
// field id is the slot number plus 7, so slot 10 is the phone, field 17. Slots 31 and 32 are the
// categories and the confidential flag. The salutation has no slot.
inline constexpr std::array kAddressSlots{
    address_field::kTitle,       address_field::kFirstName,   address_field::kLastName,
    address_field::kCompany,     address_field::kJobTitle,    address_field::kDepartment,
    address_field::kStreet,      address_field::kCity,        address_field::kState,
    address_field::kZip,         address_field::kPhone,       address_field::kExtension,
    address_field::kFax,         address_field::kHomePhone,   address_field::kMobile,
    address_field::kPager,       address_field::kEmail,       address_field::kWebPage,
    address_field::kCountry,     address_field::kHomeStreet,  address_field::kHomeCity,
    address_field::kHomeState,   address_field::kHomeZip,     address_field::kHomeCountry,
    address_field::kSpouse,      address_field::kBirthday,    address_field::kAssistant,
    address_field::kAssistantPhone, address_field::kKanaName, address_field::kKanaCompany,
    address_field::kOther,       common_field::kCategories,   common_field::kConfidential};
// As in the other creating blocks, the confidential flag is last and the common "Notes" field has
// no slot. The body goes into slot 1 as a note-type value.
inline constexpr std::array kNotepadSlots{notepad_field::kTitle, notepad_field::kText, common_field::kCategories,
                                          common_field::kConfidential};
// The key name and key id are separate slots, 0 and 3, and the dates come after them in slots 4
// and 5. Colour and pattern have no slot.
inline constexpr std::array kPlannerSlots{planner_field::kKeyName, common_field::kCategories, planner_field::kRow,
                                          planner_field::kKeyId,   planner_field::kStart,     planner_field::kEnd,
                                          planner_field::kCostCode, planner_field::kCostRate,
                                          common_field::kConfidential};
// clang-format on

// The standard layout of a section kind: its fields, and the slots of its creating block
// (empty for the reminder section, whose records only the alarm call makes).
struct SectionLayout {
  // The search key of findLayout. It is different in every row of kSectionLayouts.
  SectionKind kind;
  // Not unique: both Notepad kinds have "Notepad", so a name alone does not identify a layout.
  std::string_view defaultName;
  // A view of one of the tables above, which live as long as the program. Its element at index n
  // describes field n, and its size is one more than the highest id.
  std::span<const FieldSpec> fields;
  // The size is the number of pointers in the creating block, and element n names the field whose
  // type slot n must point to. For Calendar it is 7, and slot 3 takes the categories. Check for an
  // empty span before building a block.
  std::span<const std::int32_t> slots;
};

// The spans let tables of different lengths share one row type. The two Notepad rows point to the
// same arrays, so a change to kNotepadFields or kNotepadSlots affects both kinds. A new section
// kind needs a row here before findLayout can find it.
inline constexpr std::array kSectionLayouts{
    SectionLayout{kCalendarKind, "Calendar", kCalendarFields, kCalendarSlots},
    SectionLayout{kPlannerKind, "Planner", kPlannerFields, kPlannerSlots},
    SectionLayout{kToDoKind, "To Do", kToDoFields, kToDoSlots},
    SectionLayout{kAddressKind, "Address", kAddressFields, kAddressSlots},
    SectionLayout{kOldNotepadKind, "Notepad", kNotepadFields, kNotepadSlots},
    SectionLayout{kNotepadKind, "Notepad", kNotepadFields, kNotepadSlots},
    SectionLayout{kAnniversaryKind, "Anniversary", kAnniversaryFields, kAnniversarySlots},
    SectionLayout{kCallsKind, "Calls", kCallsFields, kCallsSlots},
    SectionLayout{kReminderKind, kReminderSection, kReminderFields, {}},
};

// Takes the kind as a raw number, so a value read from a file's section can be passed without a
// cast. The result points into kSectionLayouts and must not be freed; it stays valid for the whole
// run.
constexpr const SectionLayout* findLayout(std::int32_t kind) {
  // The loop variable has to be a reference: the address of a copy would be dangling once the
  // function returned. The nine rows are compared in turn, so 1296 passes over the older Notepad
  // row and stops at its own.
  for (const auto& layout : kSectionLayouts)
    if (layout.kind == kind) return &layout;
  // Reached for kNoSection and for a number without a row, such as 1281. Callers have to test for
  // null before using the fields or slots.
  return nullptr;
}

}  // namespace tess::organizer

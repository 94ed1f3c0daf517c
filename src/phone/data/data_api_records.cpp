// The data access object's records, fields and categories: reading the change list's records
// into images, engine texts in and out, writing new, changed and deleted records with the
// memory-full recovery, and the phone's category lists.

#include <algorithm>
#include <cstring>

#include "base/bounded_text.h"
#include "base/scope_exit.h"
#include "contracts/kx9utils.h"
#include "contracts/phone_connector.h"
#include "phone/data/data_api.h"
#include "phone/data/field_rows.h"
#include "phone/fields/field_value.h"

namespace tess::phone_data {
namespace {

// Carries records between the phone and the engine by way of record images. On the way in,
// readRecords turns the change list into images in read_, and GetField serves the one at index_ as
// text. On the way out, CreateRecord or FindRecord starts a fresh current_ and PutField fills it;
// AddRecord then writes it at once, while PutRecord queues it for updateRecords. Both paths go
// through applyWriteRules, sendFields and commitWithRecovery. Category names and IDs are
// translated through per-section lists, which have to be loaded before a record is converted.
constexpr char kSourceName[] = "FWNDataApi.cpp";
constexpr int kMaxPieces = 64;  // a value is never longer than a few pieces
// The first try plus one more after compactMemory, for creating, updating and deleting alike.
constexpr int kWriteAttempts = 2;
constexpr ULONG kWastedMemoryLimit = 1024;
// Names are cut to this length both when read from the phone and before being looked up, so a
// longer engine name still matches the entry it was stored as.
constexpr std::size_t kMaxCategoryName = 60;
constexpr std::uint8_t kActCritValue = 0;
// Sent in place of kActCritValue when a field has nothing in it, so that the field ID alone
// reaches the phone.
constexpr std::uint8_t kActCritFieldOnly = 1;

// Field IDs with rules of their own.
constexpr int kContactCategory = 5, kContactCategoryName = 25;
constexpr int kToDoAlarmDate = 2, kToDoAlarmTime = 3, kToDoSubject = 4, kToDoCategory = 6, kToDoPriority = 7,
              kToDoContactId = 8, kToDoCategoryName = 12, kToDoAlarmFlag = 13;
constexpr int kApptAlarmTime = 4, kApptSubject = 5, kApptContactId = 8, kApptExtraText = 22,
              kApptAlarmFlag = 23;

// These numbers go to the phone's session, list and memory calls as they are. compactMemory also
// indexes its four-element arrays with them, leaving element 0 unused.
enum Section : int { kContacts = 1, kToDos = 2, kAppointments = 3 };

// For these types an empty value is left out of a new record and sent as the bare field ID in an
// update. Values of other types are sent as values even when the copy reports them empty, category
// 0 being the exception made in sendFields.
bool emptyMeansNotSent(int type) {
  return type == kFieldDate || type == kFieldPhoneNumber || type == kFieldText || type == kFieldByteString;
}

std::optional<std::int32_t> phoneIdOf(const char* recordId) {
  // The engine's identifier is the record type digit followed by the phone's record number.
  if (!recordId || !recordId[0] || !recordId[1]) return std::nullopt;
  // Skips the type digit: "217" yields the number read from "17". AddRecord builds its identifiers
  // in the same form, so the two must change together.
  const auto number = labelNumber(recordId + 1);
  if (!number) return std::nullopt;
  return *number;
}

std::string cut(std::string_view text, std::size_t size) { return std::string(text.substr(0, size)); }

}  // namespace

// Appointments have no category list, so the result is null for them. Callers have to check it,
// and readList, categoryIdFor and cleanseField answer 1 in that case.
std::vector<Category>* DataApi::categoriesOf(int section) {
  if (section == kContacts) return &contactCategories_;
  if (section == kToDos) return &toDoCategories_;
  return nullptr;
}

// Fetches the category IDs of a section first and then the name behind each one. A phone error on
// the way shows the dialog, aborts the synchronisation and gives 1; a missing link or a section
// without a list gives 1 with neither. The old entries are dropped only once the new IDs have
// arrived.
int DataApi::readList(int section) {
  const LinkApi* api = link_.api();
  std::vector<Category>* list = categoriesOf(section);
  if (!api || !list) return 1;
  BYTE handle = 0;
  int r = api->UDSOpenSession(section, 1, 0, &handle);
  if (r != kLinkOk) {
    FWNLog_Printf(kLogError, "GetListItemIDNameList(Section = %d) : Call to UDSOpenSession() failed with %d",
                  section, r);
  } else {
    LinkCategoryIds ids{};
    r = api->OBJListRead(section, &ids);
    if (r != kLinkOk) {
      FWNLog_Printf(kLogError, "GetListItemIDNameList(Section = %d) : Call to OBJListRead() failed with %d",
                    section, r);
    } else {
      list->clear();
      // The count comes from the phone, so it is held to the size of the ID array before it drives
      // the loop.
      const int count =
          std::clamp<std::int32_t>(std::int32_t{ids.count}, 0, static_cast<std::int32_t>(sizeof ids.ids));
      for (int i = 0; i < count && r == kLinkOk; ++i) {
        LinkCategoryName name{};
        r = api->OBJListReadItem(section, ids.ids[i], &name);
        if (r != kLinkOk) {
          FWNLog_Printf(
              kLogError,
              "GetListItemIDNameList() : Call to OBJListReadItem(Section = %d, Item = %d) failed with %d",
              section, ids.ids[i], r);
          break;
        }
        // Held between 0 and the name size. The text buffer is one byte longer and starts zeroed,
        // so even a name of full length stays terminated.
        const auto length = static_cast<std::size_t>(
            std::clamp<std::int32_t>(std::int32_t{name.length}, 0, kLinkCategoryNameSize));
        char text[kLinkCategoryNameSize + 1] = {};
        // Names from the emulator are taken over byte for byte, while those from a phone are in
        // the GSM alphabet and need converting. The other text conversions here make the same
        // distinction.
        if (emulator_) {
          std::memcpy(text, name.name, length);
        } else {
          ConvertString_GSM_2_ISOASCII(name.name, static_cast<int>(length), text, sizeof text);
        }
        list->push_back({ids.ids[i], cut(fixedText(text), kMaxCategoryName), true});
      }
    }
  }
  if (r == kLinkOk) return 0;
  showErrorDialog(r);
  abortSync(true);
  return 1;
}

// Loads the list of the current section once. The flag is set only after a successful read, so a
// failed one is tried again on the next call. Appointments fall through to 0, having nothing to
// load.
int DataApi::readLists() {
  if (section_ == kContacts && !contactListRead_) {
    if (readList(kContacts) != 0) {
      FWNLog_Printf(kLogError, "ReadLists() : GetContactItemNameIDList() failed");
      return 1;
    }
    contactListRead_ = true;
  } else if (section_ == kToDos && !toDoListRead_) {
    if (readList(kToDos) != 0) {
      FWNLog_Printf(kLogError, "ReadLists() : GetToDoItemNameIDList() failed");
      return 1;
    }
    toDoListRead_ = true;
  }
  return 0;
}

// Turns a category name into the phone's ID, creating the category when the phone lacks it.
// Entries that are only reserved by cleanseField are passed over in the first search, because
// their ID is still 0. The ID is written to the caller only on success; otherwise the result is 1
// or the phone's error code.
int DataApi::categoryIdFor(int section, const std::string& wanted, std::uint8_t* id) {
  std::vector<Category>* list = categoriesOf(section);
  const LinkApi* api = link_.api();
  if (!list || !api) return 1;
  const std::string name = cut(wanted, kMaxCategoryName);
  for (const Category& c : *list)
    if (c.inPhone && c.name == name) {
      *id = c.id;
      return 0;
    }
  struct {
    std::int32_t length;
    char text[kLinkCategoryNameSize + 1];
  } item{};
  copyText(item.text, name);
  // Goes into the conversion as the room available, and what the conversion leaves here becomes
  // the item's length. Without conversion the length is simply that of the cut name.
  int length = kLinkCategoryNameSize;
  if (!emulator_) {
    ConvertString_ISOASCII_2_GSM(item.text, item.text, &length);
  } else {
    length = static_cast<int>(name.size());
  }
  item.length = length;
  BYTE created = 0;
  const int r = api->OBJListModifyItem(section, 1, &created, &item);
  if (r != kLinkOk) {
    FWNLog_Printf(kLogError, "GetItemIDFromItemName() : OBJListModifyItem() failed with %ld",
                  static_cast<long>(r));
    return r;
  }
  *id = created;
  // A name reserved by cleanseField already has an entry. It receives the real ID here, since a
  // second entry would count the category twice against the phone's limit.
  for (Category& c : *list)
    if (!c.inPhone && c.name == name) {
      c.id = created;
      c.inPhone = true;
      FWNLog_Printf(
          kLogInfo,
          "GetItemIDFromItemName() : Category name %s was added during cleanseField(). It now exists in "
          "phone with ID %d",
          name.c_str(), created);
      return 0;
    }
  list->push_back({created, name, true});
  FWNLog_Printf(kLogInfo, "GetItemIDFromItemName() : Category name %s is created in the phone with ID %d",
                name.c_str(), created);
  return 0;
}

// Builds read_ from the change list, one image for each record that is kept. Text is gathered
// piece by piece, then applyReadRules adds the derived fields. The first phone error in a record
// aborts the synchronisation and returns its code, leaving the images read so far in read_.
int DataApi::readRecords() {
  const int listResult = readLists();
  if (listResult != 0) return listResult;
  const LinkApi* api = link_.api();
  if (!api) return kErrReadRecords;
  read_.clear();
  for (const LinkChangeEntry& entry : changes_) {
    RecordImage image;
    image.setRecordId(entry.recordId);
    image.setInt32At(kChangeStatusOffset, entry.status);
    // Odd statuses keep an image with just the record number and status, and no fields are asked
    // for. Status 0 is read in full, and other even values are dropped: of 0, 1 and 2, the first
    // is read, the second is noted and the third is skipped.
    if (entry.status % 2 != 0) {
      read_.push_back(image);
      continue;
    }
    if (entry.status != 0) continue;

    LinkPresentFields present{};
    int r = api->UDSGetFieldPresent(session_, entry.recordId, reinterpret_cast<int*>(&present));
    if (r != kLinkOk) {
      FWNLog_Printf(kLogError, "ReadRecords() : UDSGetFieldPresent failed");
      showErrorDialog(r);
      abortSync(true);
      return r;
    }
    const int count = std::clamp<std::int32_t>(std::int32_t{present.count}, 0, kLinkMaxPresentFields);
    for (int i = 0; i < count; ++i) {
      const int fieldId = present.fieldIds[i];
      const auto found = rowByFieldId(section_, fieldId);
      std::uint8_t* slot = found ? image.slot(*found->row) : nullptr;
      // A field the table does not know costs only that field; the rest of the record is still
      // read.
      if (!slot) {
        FWNLog_Printf(kLogError, "ReadRecords() : GetFieldTableEntryFromFieldID(FieldID = %d) failed",
                      fieldId);
        continue;
      }
      const FieldTableEntry& row = *found->row;
      image.setPresent(found->position);
      const bool text = row.dataType == kFieldText;
      const std::size_t room = static_cast<std::size_t>(std::max(row.size, 0));
      std::size_t written = 0;
      if (text) std::memset(slot, 0, 4);
      BYTE more = 1;
      // The flag starts at 1 so that the value is asked for at least once. It is cleared before
      // each call, so the loop goes on only when the phone reports more, and the piece limit ends
      // it even if the phone never stops doing so.
      for (int piece = 0; more && piece < kMaxPieces; ++piece) {
        std::uint8_t value[kFieldValueBufferSize + 16] = {};
        more = 0;
        r = api->UDSGetFieldValue(session_, entry.recordId, fieldId, value, &more);
        if (r != kLinkOk) {
          FWNLog_Printf(kLogError, "ReadRecords() : UDSGetFieldValue(RecordID = %d, FieldID = %d) failed",
                        entry.recordId, fieldId);
          showErrorDialog(r);
          abortSync(true);
          return r;
        }
        if (!text) {
          CopyField_FieldValueToBuffer(&row, value, slot);
          continue;
        }
        // Text arrives in pieces, reassembled after the length word and cut to the field's place.
        std::uint8_t pieceChars[kFieldValueBufferSize + 16] = {};
        CopyField_FieldValueToBuffer(&row, value, pieceChars);
        std::int32_t pieceLength = 0;
        std::memcpy(&pieceLength, value, 4);
        // Takes the smallest of the piece's own length, the room left and the capacity of one
        // piece. With room for 100 and 80 already written, a piece of 50 gives at most 20
        // characters, and later pieces add nothing. A negative length counts as 0.
        const std::size_t take = std::min<std::size_t>({static_cast<std::size_t>(std::max(pieceLength, 0)),
                                                        room - std::min(room, written),
                                                        static_cast<std::size_t>(kFieldTextCapacity)});
        std::memcpy(slot + 4 + written, pieceChars, take);
        written += take;
        const auto length = static_cast<std::int32_t>(written);
        // Rewritten after every piece, so the length word in front of the characters matches what
        // has been gathered so far.
        std::memcpy(slot, &length, 4);
      }
    }
    applyReadRules(image);
    read_.push_back(image);
  }
  // Reached only when the whole change list has been read; the error returns above leave before
  // it.
  writeRecordIdFile();
  return 0;
}

// Brings a freshly read image into the form the engine expects. Conversion from GSM comes first,
// because the category names and call subject filled in afterwards are already in the engine's
// character set and must not be converted again.
void DataApi::applyReadRules(RecordImage& image) const {
  const auto rows = sectionRows(section_);
  for (std::size_t i = 0; i < rows.size() && !emulator_; ++i) {
    const FieldTableEntry& row = rows[i];
    if (!row.gsm || !image.isPresent(static_cast<int>(i)) || row.dataType != kFieldText) continue;
    const std::string gsm = image.text(row);
    char iso[kTextSlot] = {};
    // One more than the field size leaves room for the terminator, and the local buffer sets the
    // upper limit.
    ConvertString_GSM_2_ISOASCII(gsm.data(), static_cast<int>(gsm.size()), iso,
                                 std::min<int>(row.size + 1, static_cast<int>(sizeof iso)));
    image.setText(row, fixedText(iso));
  }
  const auto byId = [&](int fieldId) { return rowByFieldId(section_, fieldId); };
  // Fills the name field from the category ID. An ID that is not in the list is only logged: the
  // name field is not marked present and the record is kept.
  const auto categoryRule = [&](int categoryField, int nameField, const std::vector<Category>& list) {
    const auto category = byId(categoryField);
    const auto name = byId(nameField);
    if (!category || !name || !image.isPresent(category->position)) return;
    const std::uint8_t id = image.byteValue(*category->row);
    for (const Category& c : list)
      if (c.id == id && c.inPhone) {
        image.setText(*name->row, c.name);
        image.setPresent(name->position);
        return;
      }
    FWNLog_Printf(kLogInfo,
                  "ReadRecord_SpecialProcessing() : Item name not found for Item ID = %d, but continuing",
                  id);
  };
  const auto alarmRule = [&](int alarmTimeField, int flagField) {
    const auto time = byId(alarmTimeField);
    const auto flag = byId(flagField);
    if (!time || !flag) return;
    image.setPresent(flag->position);
    // The flag is derived from whether the phone sent an alarm time at all, not from the time's
    // value. It is marked present in both cases, so the engine reads a definite 0 or 1.
    const bool alarmSet = image.isPresent(time->position);
    if (alarmSet)
      FWNLog_Printf(kLogDetail, "ReadRecord_SpecialProcessing() : AlarmTime set. Setting AlarmFlag");
    image.setByte(*flag->row, alarmSet ? 1 : 0);
  };
  const auto callRule = [&](int contactField, int subjectField) {
    const auto contact = byId(contactField);
    const auto subject = byId(subjectField);
    if (!contact || !subject) return;
    const std::uint8_t* slot = image.slot(*contact->row);
    std::int32_t contactId = 0;
    // An absent contact field leaves the ID at 0, which counts as not being a call. A non-zero ID
    // replaces the subject with the fixed call text, which applyWriteRules recognises on the way
    // back.
    if (slot && image.isPresent(contact->position)) std::memcpy(&contactId, slot, 4);
    if (contactId == 0) {
      FWNLog_Printf(kLogDetail, "ReadRecord_SpecialProcessing() : Record ID %dContactID is zero. Not a Call",
                    image.recordId());
      return;
    }
    FWNLog_Printf(kLogDetail, "ReadRecord_SpecialProcessing() : Record ID %dContactID non-zero. Call",
                  image.recordId());
    image.setText(*subject->row, phone::kCallRecordSubject);
    image.setPresent(subject->position);
  };
  switch (section_) {
    case kContacts:
      categoryRule(kContactCategory, kContactCategoryName, contactCategories_);
      break;
    case kToDos:
      categoryRule(kToDoCategory, kToDoCategoryName, toDoCategories_);
      alarmRule(kToDoAlarmTime, kToDoAlarmFlag);
      callRule(kToDoContactId, kToDoSubject);
      break;
    case kAppointments:
      alarmRule(kApptAlarmTime, kApptAlarmFlag);
      callRule(kApptContactId, kApptSubject);
      break;
    default:
      break;
  }
}

// Prepares an image for the phone and is run once per record, before the attempt loop. A second
// run on the same image would append the place to the subject again and convert text that is
// already GSM. The section rules come before the conversion because they compare and look up names
// in the engine's character set.
int DataApi::applyWriteRules(RecordImage& image) {
  const auto byId = [&](int fieldId) { return rowByFieldId(section_, fieldId); };
  // The fixed call text stands in for a subject on reading and is not meant for the phone.
  // Clearing the presence mark makes sendFields pass the field by, so an update leaves the phone's
  // own subject alone.
  const auto dropCallSubject = [&](int subjectField) {
    const auto subject = byId(subjectField);
    if (subject && image.isPresent(subject->position) &&
        image.text(*subject->row) == phone::kCallRecordSubject) {
      image.setPresent(subject->position, false);
      FWNLog_Printf(kLogInfo, "WriteRecord_SpecialProcessing() : Call record received from Outlook");
    }
  };
  const auto categoryRule = [&](int nameField, int categoryField, bool trimComma) -> int {
    const auto name = byId(nameField);
    const auto category = byId(categoryField);
    if (!name || !category) return 1;
    if (!image.isPresent(name->position)) return 0;
    std::string text = image.text(*name->row);
    // Removes one trailing separator: "Friends, " and "Friends," both become "Friends". Left in
    // place, it would be looked up as part of the name and a separate category created for it.
    if (trimComma) {
      if (text.size() >= 2 && text.compare(text.size() - 2, 2, ", ") == 0) {
        text.resize(text.size() - 2);
      } else if (!text.empty() && text.back() == ',') {
        text.pop_back();
      }
    }
    std::uint8_t id = 0;
    // An empty name skips the lookup and leaves the ID at 0, which sendFields sends as the bare
    // field ID. No category with an empty name is created.
    if (!text.empty()) {
      const int r = categoryIdFor(section_, text, &id);
      if (r != 0) {
        FWNLog_Printf(kLogError, "WriteRecord_SpecialProcessing() : category \"%s\" failed with %d",
                      text.c_str(), r);
        return r;
      }
    }
    image.setByte(*category->row, id);
    image.setPresent(category->position);
    return 0;
  };

  int r = 0;
  switch (section_) {
    case kAppointments: {
      // Has to run before the place is appended, since the longer subject would no longer equal
      // the call text.
      dropCallSubject(kApptSubject);
      const auto extra = byId(kApptExtraText);
      const auto subject = byId(kApptSubject);
      if (extra && subject && image.isPresent(extra->position)) {
        const std::string place = image.text(*extra->row);
        if (!place.empty()) {
          // The subject "Lunch" with the place "Cafe" becomes "Lunch (Cafe)".
          image.setText(*subject->row, image.text(*subject->row) + " (" + place + ")");
          image.setPresent(subject->position);
        }
      }
      break;
    }
    case kContacts:
      r = categoryRule(kContactCategoryName, kContactCategory, true);
      break;
    case kToDos: {
      r = categoryRule(kToDoCategoryName, kToDoCategory, false);
      dropCallSubject(kToDoSubject);
      if (const auto priority = byId(kToDoPriority))
        FWNLog_Printf(kLogDetail, "WriteRecord_SpecialProcessing() : ToDo priority %d",
                      image.byteValue(*priority->row));
      break;
    }
    default:
      break;
  }
  if (r != 0) return r;

  const auto rows = sectionRows(section_);
  for (std::size_t i = 0; i < rows.size() && !emulator_; ++i) {
    const FieldTableEntry& row = rows[i];
    if (!row.gsm || !image.isPresent(static_cast<int>(i)) || row.dataType != kFieldText) continue;
    const std::string iso = image.text(row);
    char gsm[kTextSlot] = {};
    copyText(gsm, iso);
    // Room on the way in, converted length on the way out. It is clamped before use so that the
    // view never reaches beyond the field's size.
    int length = row.size;
    ConvertString_ISOASCII_2_GSM(gsm, gsm, &length);
    image.setText(row, std::string_view(gsm, static_cast<std::size_t>(std::clamp(length, 0, row.size))));
  }
  return 0;
}

// Ends the transaction that sendFields filled. A result of 0 with retry unset means the record is
// written; 0 with retry set means memory was full, compaction worked and the caller must send all
// fields again. With two attempts, memory full at attempt 0 leads to compaction, and at attempt 1
// to an error. Callers must look at the result before the retry flag.
int DataApi::commitWithRecovery(int attempt, RecordImage& image, bool update, bool* retry) {
  const LinkApi* api = link_.api();
  *retry = false;
  long recordId = image.recordId();
  BYTE compact = 0;
  const int r = api->UDSCommitTransactionOperation(session_, &recordId, &compact);
  if (r == kLinkOk) {
    // The phone assigns the number of a new record, and AddRecord builds the engine's identifier
    // from it. An update keeps the number it was addressed with.
    if (!update) image.setRecordId(static_cast<std::int32_t>(recordId));
    writtenIds_.push_back(image.recordId());
    return 0;
  }
  if (r != kLinkMemoryFull) {
    FWNLog_Printf(
        kLogError,
        update ? "UDSUpdateRecord() failed. Error %d" : "CreateRecord() : UDSCreateRecord() failed. Error %d",
        r);
    showErrorDialog(r);
    abortSync(true);
    return update ? kErrUpdate : kErrCreate;
  }
  FWNLog_Printf(kLogError, update ? "UpdateRecords() : Memory full error received from phone"
                                  : "CreateRecords() : Memory full error received from phone. Press OK");
  // The open transaction is cancelled before anything else is tried, so a repeat starts from an
  // empty one.
  api->UDSCancelTransactionOperation(session_);
  if (attempt + 1 >= kWriteAttempts) {
    FWNLog_Printf(kLogError,
                  update ? "UpdateRecords() : UDSCommitTransactionOperation() failed due to memory full"
                         : "CreateRecord() : UDSCommitTransactionOperation() failed due to memory full. "
                           "Press OK");
    showErrorDialog(kLinkMemoryFull);
    abortSync(true);
    return update ? kErrUpdate : kErrCreate;
  }
  const int compacted = compactMemory();
  if (compacted != 0) {
    FWNLog_Printf(kLogError,
                  update ? "UpdateRecords() : CompactMemory() failed with error %d"
                         : "CreateRecord() : CompactMemory() failed with error %d",
                  compacted);
    abortSync(true);
    return update ? kErrUpdate : kErrCreate;
  }
  *retry = true;
  return 0;
}

// Sends the present writable fields of an image as one phone transaction. A new record gets
// only the fields with a value; an update sends an empty one as the field ID alone, and its
// alarm time whatever the alarm flag.
int DataApi::sendFields(RecordImage& image, bool update, bool* anyWritable) {
  const LinkApi* api = link_.api();
  const auto rows = sectionRows(section_);
  // A flag missing from the table counts as clear, so a new record then goes out without its alarm
  // time.
  const auto alarmFlagClear = [&](int flagField) {
    const auto flag = rowByFieldId(section_, flagField);
    return !flag || image.byteValue(*flag->row) == 0;
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const FieldTableEntry& row = rows[i];
    std::uint8_t* slot = image.slot(row);
    if (!row.write || !image.isPresent(static_cast<int>(i)) || !slot) continue;
    *anyWritable = true;
    if (!update) {
      if (section_ == kAppointments && row.fieldId == kApptAlarmTime && alarmFlagClear(kApptAlarmFlag))
        continue;
      if (section_ == kToDos && row.fieldId == kToDoAlarmTime && alarmFlagClear(kToDoAlarmFlag)) continue;
    }
    // Category 0 stands for no category. Its type is not among those that count as empty, so it
    // needs this test of its own to go out as a bare field ID.
    const bool emptyCategory = ((section_ == kContacts && row.fieldId == kContactCategory) ||
                                (section_ == kToDos && row.fieldId == kToDoCategory)) &&
                               *slot == 0;
    BYTE more = 1;
    for (int piece = 0; more && piece < kMaxPieces; ++piece) {
      std::uint8_t value[kFieldValueBufferSize + 16] = {};
      BYTE empty = 0;
      more = 0;
      CopyField_BufferToFieldValue(&row, slot, value, &more, &empty);
      const bool emptyValue = empty && emptyMeansNotSent(row.dataType);
      // Ends the pieces of this field without sending anything, so a new record does not mention
      // it at all.
      if (emptyValue && !update) break;
      const BYTE actCrit = (emptyValue || emptyCategory) ? kActCritFieldOnly : kActCritValue;
      const int r = update ? api->UDSUpdateRecord(session_, image.recordId(), row.fieldId, value, actCrit)
                           : api->UDSCreateRecord(session_, row.fieldId, value, actCrit);
      if (r != kLinkOk) {
        FWNLog_Printf(
            kLogError,
            update ? "UDSUpdateRecord() failed with error %ld" : "UDSCreateRecord() failed with error %ld",
            static_cast<long>(r));
        showErrorDialog(r);
        abortSync(true);
        return update ? kErrUpdate : kErrCreate;
      }
    }
  }
  return 0;
}

// Writes an image as a new record and puts the phone's number into it. The category list is loaded
// first, because categoryIdFor searching an unloaded list would create categories the phone
// already has. The rules are applied outside the loop, so a retry resends the prepared image
// unchanged.
int DataApi::writeNewRecord(RecordImage& image) {
  if (readLists() != 0) return kErrCreate;
  if (sectionRows(section_).empty() || applyWriteRules(image) != 0) return kErrCreate;
  for (int attempt = 0; attempt < kWriteAttempts; ++attempt) {
    bool anyWritable = false;
    const int sent = sendFields(image, false, &anyWritable);
    if (sent != 0) return sent;
    if (!anyWritable) {
      // A record with nothing to write would be reported as added and never exist.
      FWNLog_Printf(kLogError, "CreateRecord() : no field to write");
      return kErrCreate;
    }
    bool retry = false;
    const int r = commitWithRecovery(attempt, image, false, &retry);
    if (r != 0 || !retry) return r;
  }
  return kErrCreate;
}

int DataApi::updateRecords() {
  // A failure here aborts, and ending the synchronisation writes what is pending, which can lead
  // back into this method. The nested call returns 0 at once instead of sending the same queue
  // again, and the scope guard lowers the flag on every way out.
  if (updating_) return 0;
  updating_ = true;
  ScopeExit done([this] { updating_ = false; });
  const auto rows = sectionRows(section_);
  if (rows.empty()) {
    FWNLog_Printf(kLogError, "GetFieldTable() fails\n");
    abortSync(true);
    return kErrUpdate;
  }
  for (RecordImage& image : pendingUpdates_) {
    if (aborted_) return kErrUpdate;
    if (applyWriteRules(image) != 0) return kErrUpdate;
    for (int attempt = 0; attempt < kWriteAttempts; ++attempt) {
      bool anyWritable = false;
      const int sent = sendFields(image, true, &anyWritable);
      if (sent != 0) return sent;
      bool retry = false;
      const int r = commitWithRecovery(attempt, image, true, &retry);
      if (r != 0) return r;
      if (!retry) break;
    }
  }
  // Emptied only after the last record has gone through, as the loop works on references into this
  // queue.
  pendingUpdates_.clear();
  return 0;
}

int DataApi::deleteRecords() {
  const LinkApi* api = link_.api();
  if (!api) return kErrDelete;
  // Taken whole: a failure below aborts, and the abort's end of synchronisation writes what is
  // pending, which must not be this list again.
  std::vector<std::int32_t> pending;
  pending.swap(pendingDeletes_);
  for (const std::int32_t id : pending) {
    for (int attempt = 0; attempt < kWriteAttempts; ++attempt) {
      BYTE compact = 0;
      const int r = api->UDSDeleteRecord(session_, id, &compact);
      if (r == kLinkOk) {
        writtenIds_.push_back(id);
        break;
      }
      // Only the first memory-full answer leads to compaction and a second try. The result of the
      // compaction is not consulted, because the repeated delete shows whether it helped.
      if (r == kLinkMemoryFull && attempt == 0) {
        compactMemory();
        continue;
      }
      FWNLog_Printf(kLogError,
                    r == kLinkMemoryFull ? "UDSDeleteRecord() failed due to memory full"
                                         : "UDSDeleteRecord() failed. Error %d",
                    r);
      showErrorDialog(r);
      abortSync(true);
      return kErrDelete;
    }
  }
  return 0;
}

// Works in two passes: the first opens a session on each section and collects its memory figures,
// the second compacts through the handles kept from the first. A failure to open or compact ends
// the work with the phone's error code, so later sections are not reached.
int DataApi::compactMemory() {
  const LinkApi* api = link_.api();
  if (!api) return 1;
  BYTE handles[4] = {};
  ULONG wasted[4] = {};
  ULONG avail[4] = {};
  for (int section = kContacts; section <= kAppointments; ++section) {
    int r = api->UDSOpenSession(section, 1, 0, &handles[section]);
    if (r != kLinkOk) {
      FWNLog_Printf(kLogError, "CompactMemory() : UDSOpenSession() failed on Section %ld",
                    static_cast<long>(section));
      return r;
    }
    ULONG used = 0;
    r = api->UDSGetMemoryInfo(section, &used, &wasted[section], &avail[section]);
    // Only logged. The figures start at 0, so a section for which none were filled in is passed
    // over in the second pass.
    if (r != kLinkOk)
      FWNLog_Printf(kLogError, "CompactMemory() : UDSGetMemory(Section %d) failed with error %d", section, r);
  }
  for (int section = kContacts; section <= kAppointments; ++section) {
    if (wasted[section] <= kWastedMemoryLimit && avail[section] <= kWastedMemoryLimit) continue;
    FWNLog_Printf(kLogInfo, "CompactMemory() : Memory wasted = %d is more than limit for section %ld",
                  static_cast<int>(wasted[section]), static_cast<long>(section));
    const int r = api->UDSDBCompaction(handles[section]);
    if (r != kLinkOk) {
      FWNLog_Printf(kLogError, "CompactMemory() : UDSDBCompaction() failed on Section %ld",
                    static_cast<long>(section));
      return r;
    }
  }
  return 0;
}

// Gives the engine one field of the current record as text. An index outside read_ answers with
// the end-of-records code, which includes the case of no records at all. A field that is known but
// absent gives an empty string and S_OK, whereas an unknown label gives E_FAIL.
HRESULT DataApi::GetField(LPSTR label, LPSTR* value) {
  if (refuseAborted("GetField")) return phone::kReadFailed;
  if (!value) return E_POINTER;
  if (index_ < 0 || static_cast<std::size_t>(index_) >= read_.size()) {
    FWNLog_Printf(kLogError, "GetField(%s) current record index bad %d, Array Size %d", label ? label : "",
                  index_, static_cast<int>(read_.size()));
    return phone::kEndOfRecords;
  }
  const auto found = rowByLabel(section_, label);
  if (!found) return E_FAIL;
  const RecordImage& image = read_[static_cast<std::size_t>(index_)];
  const FieldTableEntry& row = *found->row;
  std::string text;
  // With task alarms off, the date and time read as empty and the flag as "0", whatever the image
  // holds. PutField applies the same substitution in the other direction.
  if (toDoAlarmsOff_ && (row.fieldId == kToDoAlarmDate || row.fieldId == kToDoAlarmTime)) {
    FWNLog_Printf(kLogDetail, "GetField() : %s - Forced empty value, skipping actual task alarms", label);
  } else if (toDoAlarmsOff_ && row.fieldId == kToDoAlarmFlag) {
    text.push_back('0');
  } else if (image.isPresent(found->position) && image.slot(row)) {
    text = engineTextOf(row, image.slot(row));
  } else {
    FWNLog_Printf(kLogDetail, "GetField() : %s : No field value associated with this field", label);
  }
  strings_.swap(text);
  // Reserving can move the characters, so it has to come before data() is taken. The buffer
  // belongs to this object, and the pointer handed out is good only until the next GetField.
  strings_.reserve(1024);
  *value = strings_.data();
  return S_OK;
}

// Stores one value in current_, so CreateRecord or FindRecord has to come first. A null value
// counts as empty, and the field is marked present all the same: this is how an update learns that
// a text or date is to be emptied on the phone.
HRESULT DataApi::PutField(LPSTR label, LPSTR value) {
  if (refuseAborted("PutField")) return phone::kWriteFailed;
  if (sectionRows(section_).empty()) return 1;
  const auto found = rowByLabel(section_, label);
  if (!found) return E_FAIL;
  const FieldTableEntry& row = *found->row;
  std::uint8_t* slot = current_.slot(row);
  if (!slot) return E_FAIL;
  current_.setPresent(found->position);
  const char* text = value ? value : "";
  if (toDoAlarmsOff_ && (row.fieldId == kToDoAlarmDate || row.fieldId == kToDoAlarmTime)) text = "";
  if (toDoAlarmsOff_ && row.fieldId == kToDoAlarmFlag) text = "0";
  storeEngineText(row, text, slot);
  return S_OK;
}

HRESULT DataApi::CreateRecord() {
  if (refuseAborted("CreateRecord")) return phone::kWriteFailed;
  // A fresh image keeps fields of the previous record from being sent with this one.
  current_ = RecordImage{};
  newRecord_ = true;
  return S_OK;
}

// Starts an update of an existing record without reading it from the phone. The image holds only
// the number, so just the fields put afterwards, and those the write rules derive from them, are
// sent.
HRESULT DataApi::FindRecord(LPSTR recordId) {
  if (refuseAborted("FindRecord")) return phone::kWriteFailed;
  const auto id = phoneIdOf(recordId);
  if (!id) return reportError(__LINE__, phone::kEngineWriteError, phone::kWriteFailed);
  if (readLists() != 0) {
    FWNLog_Printf(kLogError, "FindRecord() : ReadLists() fails");
    const HRESULT hr = reportError(__LINE__, phone::kEngineWriteError, kErrCategories);
    // The reporting call may hand back a success code; the engine must still see a failure, as
    // current_ has not been prepared.
    return FAILED(hr) ? hr : phone::kWriteFailed;
  }
  current_ = RecordImage{};
  current_.setRecordId(*id);
  newRecord_ = false;
  return S_OK;
}

HRESULT DataApi::PutRecord() {
  if (refuseAborted("PutRecord")) return phone::kWriteFailed;
  // Queues a copy, so current_ can be reused for the next record. Nothing reaches the phone until
  // updateRecords runs.
  pendingUpdates_.push_back(current_);
  return S_OK;
}

HRESULT DataApi::DeleteRecord(LPSTR recordId) {
  if (refuseAborted("DeleteRecord")) return phone::kWriteFailed;
  const auto id = phoneIdOf(recordId);
  if (!id) return phone::kWriteFailed;
  pendingDeletes_.push_back(*id);
  const int r = deleteRecords();
  // A delete that did not reach the phone is reported, so that the engine does not count the
  // record gone.
  return r == 0 ? S_OK : phone::kWriteFailed;
}

// Writes current_ to the phone straight away, because the engine needs the number that the phone
// assigns. Record type 2 and number 17 give "217", the form phoneIdOf takes apart again. The text
// belongs to addedId_ and is replaced by the next added record.
HRESULT DataApi::AddRecord(LPSTR* recordId) {
  if (refuseAborted("AddRecord")) return phone::kWriteFailed;
  if (!recordId) return E_POINTER;
  if (writeNewRecord(current_) != 0) {
    FWNLog_Printf(kLogError, "AddRecord() CreateRecord()");
    reportError(__LINE__, phone::kEngineWriteError, kErrCreate);
    return phone::kWriteFailed;
  }
  addedId_ = formatString("%d%ld", recordType_, static_cast<long>(current_.recordId()));
  *recordId = addedId_.data();
  return S_OK;
}

// Sends nothing: a new record has already gone out in AddRecord, and a changed one waits in
// pendingUpdates_.
HRESULT DataApi::CommitRecord(LPSTR recordId) {
  if (refuseAborted("CommitRecord")) return phone::kWriteFailed;
  FWNLog_Printf(kLogInfo, "CommitRecord(%s)", recordId ? recordId : "");
  return S_OK;
}

// Checks a category name against the phone's limit before the record is written. The position is a
// row index in the section's field table, and fields other than the category name pass unchanged.
// A section without a category list gives 1.
HRESULT DataApi::cleanseField(int position, LPSTR value, LPSTR cleansedValue, LPSTR cleansed) {
  if (cleansed) *cleansed = 0;
  const auto rows = sectionRows(section_);
  std::vector<Category>* list = categoriesOf(section_);
  if (rows.empty() || !list) return 1;
  if (position < 0 || static_cast<std::size_t>(position) >= rows.size()) return S_OK;
  const int fieldId = rows[static_cast<std::size_t>(position)].fieldId;
  if (!((section_ == kContacts && fieldId == kContactCategoryName) ||
        (section_ == kToDos && fieldId == kToDoCategoryName)))
    return S_OK;
  if (!value || !*value) return S_OK;
  if (list->empty() && readLists() != 0) return 1;
  const std::string name = cut(value, kMaxCategoryName);
  // Names that are only reserved match too, so several records sharing one new category use up a
  // single place.
  for (const Category& c : *list)
    if (c.name == name) return S_OK;
  if (list->size() >= static_cast<std::size_t>(kLinkMaxCategories)) {
    // The phone holds no more categories: the record goes without one.
    if (cleansed) *cleansed = 1;
    if (cleansedValue) *cleansedValue = '\0';
    return S_OK;
  }
  // Reserves a place with ID 0, so that the new name counts towards the limit before it exists on
  // the phone. With one place left, the first new name takes it and the next different one is
  // emptied. categoryIdFor later creates the category and fills in its ID.
  list->push_back({0, name, false});
  return S_OK;
}

}  // namespace tess::phone_data

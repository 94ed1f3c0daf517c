// Writing records: a new record is made by its kind's writer from an initial-values block of
// the pending values, the rest is stored field by field, then the times and the alarm; a
// replaced record is removed once its successor is complete.
//
// A write that fails leaves the file as it was, so that the engine, told the record was not
// written, finds it unchanged and tries again: a record made for it is taken out again, and a
// change puts back every value it had replaced.

#include <algorithm>
#include <cstring>
#include <deque>

#include "base/bounded_text.h"
#include "contracts/organizer_resources.h"
#include "organizer/file/engine_calls.h"
#include "organizer/file/org_file.h"
#include "organizer/values/alarm_times.h"
#include "organizer/values/field_names.h"
#include "organizer/values/multi_values.h"
#include "organizer/values/stored_values.h"
#include "organizer/values/value_bytes.h"
#include "sdk/support/dates.h"

namespace tess::organizer {
namespace {

// Carries the engine's pending values into the Organizer file, one record for a BeginWrite and
// EndWrite pair. BeginWrite clears what the last record left, and EndWrite hands pending_ to
// writeRecord, which has two paths: createRecord makes a record and sets uniqueId_, while a change
// to other kinds than notes finds its record by that key. Both can end in UpdateRecordFields,
// whose order matters: single fields first, then the times merged into the stored dates, then the
// alarm measured against the result. During a change putValue logs old values in replaced_, from
// which putBack restores them.
constexpr char kSource[] = "CORGFILE";
// 28800 seconds, which is 08:00, the start given to a new calendar entry that came without a time.
constexpr std::int32_t kUntimedSeconds = 8 * 3600;
// Pending codes from here up name no field of the record itself: UpdateRecordFields passes over
// them and leaves them open.
constexpr std::int32_t kFirstVirtualCode = 1000;
constexpr std::uint32_t kDefaultAlarmOffset = 5;
constexpr std::size_t kRepeatRuleSize = sizeof(RepeatRule);
constexpr std::uint32_t kTakesTime = 1;
constexpr std::int32_t kDefaultPlannerKey = 2;

using orgapi::OrgDateTime;
using orgapi::OrgHandle;

template <typename T>
T load(const void* p) {
  return loadValue<T>(p);
}

// Compares the primary language alone, so the regional variant does not matter. SetAlarm chooses
// its way of storing alarm times by this.
bool japaneseUser() { return PRIMARYLANGID(GetUserDefaultLangID()) == LANG_JAPANESE; }

// Replaces hour, minute and second alone; the date and the other members of t stay. The day 0
// given to dateTimeOf is thrown away, so 34200 seconds turns any date into the same date at
// 09:30:00.
OrgDateTime withTime(OrgDateTime t, std::int32_t seconds) {
  const OrgDateTime time = dateTimeOf(0, seconds);
  t.bHour = time.bHour;
  t.bMinute = time.bMinute;
  t.bSecond = time.bSecond;
  return t;
}

OrgDateTime today(std::int32_t seconds) { return dateTimeOf(JXCurrentDate(), seconds); }

}  // namespace

// The initial values of a new record: one pointer per slot, with the values that the pointers
// reach kept alive beside them.
struct OrgFile::Block {
  std::vector<const void*> slots;
  // The slots point into these buffers. Appending to a deque does not move the elements it already
  // has, so earlier pointers stay valid until the Block goes.
  std::deque<std::vector<std::uint8_t>> owned;

  const void* own(const void* value, std::size_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(value);
    owned.emplace_back(bytes, bytes + size);
    return owned.back().data();
  }
  template <typename T>
  const void* own(const T& value) {
    return own(&value, sizeof value);
  }
  // Adds the closing zero that a string_view does not carry, so an empty text still yields a
  // pointer to a valid empty C string.
  const void* text(std::string_view value) {
    owned.emplace_back(value.begin(), value.end());
    owned.back().push_back(0);
    return owned.back().data();
  }
};

// Must run before the values of a record are gathered, since it resets what they fill in. For an
// accepted or deleted record it returns the soft flag at once and resets nothing.
JXStatus OrgFile::BeginWrite(JXEnvContext* ctx, std::int16_t action, std::int32_t) {
  if (action == kActionAccepted || action == kActionDelete) return kJxLastSoftFlag;
  // -1 means "not given". It has to differ from 0, which is midnight or a zero length, and from
  // kNoDateDay, which is a day known to be empty.
  endOffsetMinutes_ = startSeconds_ = endSeconds_ = toDoStartDay_ = toDoDueDay_ = -1;
  untimed_ = false;
  recordId_ = 0;
  uniqueId_ = {0, 0};
  repeating_ = false;
  alarmFieldsGiven_ = 0;
  if (ctx->category == kToDos) toDoStatus_ = kToDoActive;
  if (ctx->category != kAppointments && ctx->category != kToDos) return kJxOk;

  std::vector<std::uint8_t> rule;
  if (const JXStatus status = engineBytes(ctx, "_repBasic", rule); status != kJxOk)
    return JXUTErrS(kSource, __LINE__, "_repBasic", status);
  // The size test guards the copy: a block of another length is not read and the record counts as
  // not repeating. A rule of type 0 still repeats when its duration is above 1, so type 0 with
  // duration 3 sets repeating_.
  if (rule.size() == kRepeatRuleSize) {
    RepeatRule basic{};
    std::memcpy(&basic, rule.data(), sizeof basic);
    repeating_ = basic.type != 0 || basic.duration > 1;
  }
  return kJxOk;
}

// Writes the gathered record, if asked for into another section than the current one, and returns
// its new id. The id text stays empty when the write fails or sessionMode is 0.
JXStatus OrgFile::EndWrite(JXEnvContext* ctx, std::int16_t action, std::int32_t index,
                           std::string& uniqueIdOut) {
  uniqueIdOut.clear();
  OrgHandle saved = 0;
  // The wanted section stands in for currentSection_ during the write. When its name is not listed
  // or it does not open, currentSection_ is used as it is.
  if (wantedSection_) {
    if (sections_.empty()) return JXUTErr(kSource, __LINE__, kJxCannotOpenCategory, kJxCannotOpenCategory);
    for (const auto& name : sections_) {
      if (name != *wantedSection_ || !session_) continue;
      if (const OrgHandle section = api_->sectionOpen(session_->fileHandle, name.c_str())) {
        saved = currentSection_;
        currentSection_ = section;
      }
      break;
    }
  }

  const JXStatus status = writeRecord(ctx, action, index);
  // Cleared whatever the status was, so that the next record cannot pick up values of this one.
  pending_.clear();
  if (saved) {
    closeSection(currentSection_);
    currentSection_ = saved;
  }

  // The engine keeps the id of every record made here: a new one, a replacement, and a note
  // that a change made anew.
  const bool made =
      action == kActionAdd || action == kActionReplace || kind_ == kNotepadKind || kind_ == kOldNotepadKind;
  if (status == kJxOk && ctx->sessionMode != 0 && made) uniqueIdOut = uniqueIdText(uniqueId_, notesBased());

  if (status != kJxOk) return JXUTErr(kSource, __LINE__, status, status);
  if (const JXStatus yielded = yieldToEngine(ctx); yielded != kJxOk)
    return JXUTErr(kSource, __LINE__, yielded, yielded);
  return kJxOk;
}

// A text that does not parse as an id is reported as a read error before the file is touched.
JXStatus OrgFile::DeleteRecord(JXEnvContext*, std::string_view uniqueIdText) {
  const auto key = parseUniqueId(uniqueIdText);
  if (!key) return JXUTErrS(kSource, __LINE__, std::string(uniqueIdText).c_str(), kJxOrganizerReadError);
  return deleteByKey(*key);
}

// The log gets the library's own error number, while the caller gets the status of the deletion.
JXStatus OrgFile::deleteByKey(const orgapi::OrgUniqueKey& key) {
  if (!session_) return JXUTErr(kSource, __LINE__, kJxCannotOpenCategory, kJxCannotOpenCategory);
  const JXStatus status = deleteByUniqueId(*api_, session_->fileHandle, sections_, key);
  if (status != kJxOk) return JXUTErr(kSource, __LINE__, api_->lastErrorNumber(), status);
  return kJxOk;
}

// Returns nothing because its caller is already failing with a status of its own; a deletion that
// fails here is reported and does not replace that status. session_ must be set, as it is not
// tested here.
void OrgFile::discardNew(const orgapi::OrgUniqueKey& key) {
  if (deleteByUniqueId(*api_, session_->fileHandle, sections_, key) != kJxOk)
    JXUTErr(kSource, __LINE__, api_->lastErrorNumber(), kJxOrganizerDeleteError);
}

// Chooses between making a record and changing one in place. A kind that has no writer counts as
// written with nothing done.
JXStatus OrgFile::writeRecord(JXEnvContext* ctx, std::int16_t action, std::int32_t index) {
  recordId_ = static_cast<std::uint32_t>(index);
  if (!api_->writerFor(kind_)) return kJxOk;
  const bool notepad = kind_ == kNotepadKind || kind_ == kOldNotepadKind;
  // Has to come before both paths, because it adds the start, due and status entries that
  // createRecord and UpdateRecordFields then consume.
  if (kind_ == kToDoKind) settleToDoDays(ctx, action);

  const bool create = action == kActionAdd || action == kActionReplace || notepad;
  if (create) {
    // Copied now because createRecord overwrites uniqueId_ with the key of the new record, and the
    // old one is still to be deleted.
    const orgapi::OrgUniqueKey old = uniqueId_;
    Block block;
    // No discardNew on this exit: createRecord takes out its own half-made record, and uniqueId_
    // may still be the key of the old one.
    if (const JXStatus status = createRecord(ctx, action, block); status != kJxOk) return status;
    // An address or a note takes what its block has no slot for (its salutation, its notes) as
    // single fields, so that nothing given is lost.
    const bool rest = (kind_ != kAddressKind && !notepad) || pending_.hasOpenTableValue();
    // The 0 is not used as a field, since SetAlarm returns early for addresses and notes.
    const std::int32_t alarmField = kind_ == kAddressKind || notepad ? 0 : calendar_field::kStart;
    JXStatus status = rest ? UpdateRecordFields(action, uniqueId_, alarmField) : kJxOk;
    // The replaced record goes once its successor is whole; until then a failure keeps it alone.
    if (status == kJxOk && action != kActionAdd) status = deleteByKey(old);
    // Also covers a failed deletion of the old record: the new one then goes, so that the file
    // does not end up with both.
    if (status != kJxOk) discardNew(uniqueId_);
    return status;
  }

  // Needed on this path alone, since createRecord fills the same gaps of a new planner entry
  // through its defaults.
  if (kind_ == kPlannerKind) completePlannerChange();
  return UpdateRecordFields(action, uniqueId_, kind_ == kAddressKind ? 0 : calendar_field::kStart);
}

// Brings the two days of a to-do into agreement and derives its status from them. On a change that
// gave neither day both stay -1, and addDay then adds nothing, so the stored dates are kept.
void OrgFile::settleToDoDays(JXEnvContext* ctx, std::int16_t action) {
  std::int32_t& s = toDoStartDay_;
  std::int32_t& d = toDoDueDay_;
  if (s == -1 && d == -1) {
    if (action == kActionAdd || action == kActionReplace) s = d = kNoDateDay;
  } else if (s == -1) {
    // A due day came without a start, so the engine is asked for the start text, cut to its date
    // part. A failed read is reported but does not stop the write: the text is then no valid date
    // and the start falls back to the due day.
    std::string start;
    if (const JXStatus status = engineText(ctx, "StartDateTime", start); status != kJxOk)
      JXUTErrS(kSource, __LINE__, "StartDateTime", status);
    const std::string text = start.substr(0, kJxDateTextSize - 1);
    s = JXIsValidDate(text.c_str()) ? JXDateTextToDayNum(text.c_str()) : d;
  } else if (d == -1) {
    d = s;
  }
  // After these two lines a to-do has both days or neither, and the start is not later than the
  // due day. A start of 120 with no due date gives 120 and 120; a start of 120 with a due day of
  // 110 gives 110 and 110.
  if (d == kNoDateDay && s != kNoDateDay) d = s;
  if (d >= 0 && (s == kNoDateDay || s > d)) s = d;

  // Added as a date part, so that storePending replaces the date and keeps the time of day already
  // stored.
  const auto addDay = [&](std::int32_t field, std::int32_t day) {
    if (day == -1) return;
    const OrgDateTime t = dateTimeOf(day, 0);
    pending_.add(field, kDatePartValue, {reinterpret_cast<const std::uint8_t*>(&t), sizeof t});
  };
  addDay(todo_field::kDue, d);
  addDay(todo_field::kStart, s);
  // A completed to-do keeps its status whatever its days are. Otherwise, with today as day 100, a
  // start of 105 gives kToDoFuture, days 90 and 95 give kToDoCurrent, and days 90 and 105 leave
  // the status as it was.
  if (toDoStatus_ != kToDoCompleted) {
    const std::int32_t now = JXCurrentDate();
    if (s >= 0 && s > now)
      toDoStatus_ = kToDoFuture;
    else if (d >= 0 && d < now)
      toDoStatus_ = kToDoCurrent;
  }
  pending_.add(todo_field::kStatus, kU32Field,
               {reinterpret_cast<const std::uint8_t*>(&toDoStatus_), sizeof toDoStatus_});
}

// Fills in the planner fields that depend on others the engine sent, so that a change of one does
// not leave the other at its old value.
void OrgFile::completePlannerChange() {
  // A start without an end makes both the same. The first open start is copied out of the walk
  // before the add, so pending_ does not grow while it is being walked.
  if (!pending_.has(planner_field::kEnd) && pending_.has(planner_field::kStart)) {
    PendingEntry start;
    pending_.forEachOpen([&](PendingEntry& e) {
      if (e.field == planner_field::kStart && start.value.empty()) start = e;
    });
    pending_.add(planner_field::kEnd, kDateTimeField, start.value);
  }
  if (!pending_.has(planner_field::kKeyId) && pending_.has(planner_field::kKeyName) && plannerKeys_) {
    std::string name;
    pending_.forEachOpen([&](PendingEntry& e) {
      if (e.field == planner_field::kKeyName && name.empty())
        name = reinterpret_cast<const char*>(e.value.data());
    });
    // A name with no row adds no key id, and the record keeps the one it has.
    if (const auto row = plannerKeys_->rowOf(name)) {
      const auto key = static_cast<std::uint16_t>(*row);
      pending_.add(planner_field::kKeyId, kU16Field,
                   {reinterpret_cast<const std::uint8_t*>(&key), sizeof key});
    }
  }
}

// Fills one slot for each entry of the kind's layout, from pending_ or else from defaultFor, then
// calls the writer and reads back the new key. The block belongs to the caller and so outlives the
// writer call. On failure no new record is meant to remain, and the caller need not discard one.
JXStatus OrgFile::createRecord(JXEnvContext*, std::int16_t action, Block& block) {
  const SectionLayout* layout = findLayout(kind_);
  if (!layout) return kJxOk;
  const bool notepad = kind_ == kNotepadKind || kind_ == kOldNotepadKind;
  const bool datesNewest = kind_ == kAnniversaryKind || kind_ == kPlannerKind;

  // A note that changes is made anew: what the engine does not send stays as it was.
  OrgHandle old = 0;
  OrgHandle oldSection = 0;
  // The section in which the note is found stays open until its values are copied; sections
  // without it are closed on the way. A note found nowhere ends the write before anything is made.
  if (notepad && action != kActionAdd && action != kActionReplace) {
    for (const auto& name : sections_) {
      OrgHandle section = api_->sectionOpen(session_->fileHandle, name.c_str());
      if (!section) continue;
      old = api_->recordFind(section, &uniqueId_);
      if (old) {
        oldSection = section;
        break;
      }
      closeSection(section);
    }
    if (!old) return kJxOrganizerReadError;
  }

  // A field that the layout does not describe counts as text, so its default is an empty string
  // and not a number.
  const auto slotType = [&](std::int32_t field) {
    for (const auto& slot : layout->fields)
      if (slot.id == field) return slot.type;
    return kTextField;
  };
  std::int32_t unreadable = -1;  // a field of the old note that could not be read
  // Gives the value of a slot for which nothing was sent. With an old note this is a copy of its
  // stored value, needed because the note is released before the writer runs. A failed read
  // returns null and is carried out through unreadable, which is tested after the loop.
  const auto defaultFor = [&](std::size_t slot, std::int32_t field) -> const void* {
    if (old) {
      const void* p = api_->fieldGet(old, field);
      if (!p) {
        unreadable = field;
        return nullptr;
      }
      const FieldType type = slotType(field);
      if (type == kTextField || type == kNoteField) return block.text(static_cast<const char*>(p));
      if (type == kMultiTextField) return block.own(p, static_cast<std::size_t>(api_->multiTextLength(p)));
      return block.own(p, 4);
    }
    switch (kind_) {
      case kCalendarKind:
        if (slot <= 1) return block.own(today(kUntimedSeconds));
        break;
      case kToDoKind:
        // Null here marks the start as missing; the check after the loop turns it into the no-date
        // value for slot 2.
        if (field == todo_field::kStart) return nullptr;
        if (field == todo_field::kDue) return block.own(orgapi::kNoDate);
        break;
      case kAnniversaryKind:
        if (field == anniversary_field::kDate) return block.own(orgapi::kNoDate);
        if (field == anniversary_field::kMonth || field == anniversary_field::kDay ||
            field == anniversary_field::kRepeatedYearly || field == common_field::kConfidential)
          return nullptr;
        break;
      case kCallsKind:
        if (field == calls_field::kStart) {
          SYSTEMTIME now{};
          GetLocalTime(&now);
          // Seconds since midnight: at 14:05:09 this is (14 * 60 + 5) * 60 + 9 = 50709.
          return block.own(dateTimeOf(JXCurrentDate(), (now.wHour * 60 + now.wMinute) * 60 + now.wSecond));
        }
        break;
      case kPlannerKind:
        if (field == planner_field::kRow) return block.own(std::uint32_t{1});
        if (field == planner_field::kStart) return block.own(orgapi::kNoDate);
        // Shares the value of slot 4 and does not copy it, so the layout must list slot 4 before
        // the end; until it is filled it is null.
        if (field == planner_field::kEnd) return block.slots[4];
        if (field == planner_field::kKeyId) {
          // Slot 0 is read as the key's name and must already be filled. An unknown name falls
          // back to the number in the resource text, and an empty resource to kDefaultPlannerKey:
          // a text of "7" gives row 7, no text gives row 2.
          const char* name = static_cast<const char*>(block.slots[0]);
          std::optional<int> row = plannerKeys_ ? plannerKeys_->rowOf(name ? name : "") : std::nullopt;
          if (!row) {
            const std::string fallback = resourceString(ORG_RES_DEFAULT_PLANNER_KEY, 63);
            row = fallback.empty() ? kDefaultPlannerKey : static_cast<int>(decimalNumber(fallback));
          }
          return block.own(static_cast<std::uint32_t>(*row));
        }
        break;
      default:
        break;
    }
    const FieldType type = slotType(field);
    if (type == kTextField || type == kNoteField || type == kMultiTextField) return block.text("");
    return block.own(std::uint32_t{0});
  };

  block.slots.assign(layout->slots.size(), nullptr);
  for (std::size_t slot = 0; slot < layout->slots.size(); ++slot) {
    const std::int32_t field = layout->slots[slot];
    // Both slots share one pointer. An end in pending_ is not taken here; the real end time is set
    // later by storeTimes.
    if (kind_ == kCalendarKind && slot == 1) {  // the end starts where the start is
      block.slots[1] = block.slots[0];
      continue;
    }
    // Starts at zero even when flags were given. They are not taken, so they stay in pending_ for
    // the field-by-field store.
    if (kind_ == kCallsKind && field == calls_field::kCallFlags) {
      block.slots[slot] = block.own(std::uint32_t{0});
      continue;
    }
    const bool isDate = slotType(field) == kDateTimeField;
    const PendingEntry* taken = pending_.take(field, datesNewest && isDate);
    // A year below kLastEmptyYear means an empty date. Dropping the entry lets defaultFor supply
    // what this field uses for no date.
    if (taken && kind_ == kToDoKind && (field == todo_field::kStart || field == todo_field::kDue) &&
        load<OrgDateTime>(taken->value.data()).wYear < kLastEmptyYear)
      taken = nullptr;
    // A call's given date brings the day alone, and the time of day comes from the clock: a date
    // of 5 March written at 14:05:09 gives 5 March 14:05:09.
    if (taken && kind_ == kCallsKind && field == calls_field::kStart) {
      OrgDateTime when = load<OrgDateTime>(defaultFor(slot, field));
      const OrgDateTime date = load<OrgDateTime>(taken->value.data());
      when.wYear = date.wYear;
      when.bMonth = date.bMonth;
      when.bDay = date.bDay;
      block.slots[slot] = block.own(when);
      continue;
    }
    // A new record has no stored list to merge with, hence the nullopt; storePending passes the
    // existing list at the same place.
    if (taken && taken->type == kMultiTextField) {
      const std::string list =
          multiValueToStore(reinterpret_cast<const char*>(taken->value.data()), std::nullopt);
      block.slots[slot] = block.own(list.data(), list.size());
      continue;
    }
    block.slots[slot] = taken ? block.own(taken->value.data(), taken->value.size()) : defaultFor(slot, field);
  }
  if (kind_ == kToDoKind && !block.slots[2]) block.slots[2] = block.own(orgapi::kNoDate);
  if (old) {
    releaseRecord(old);
    closeSection(oldSection);
  }
  // Tested after the old note and its section are released, and before the writer runs, so this
  // exit leaves neither handles open nor a new record.
  if (unreadable >= 0) return JXUTErr(kSource, __LINE__, unreadable, kJxCannotReadRecord);

  // The writer receives a bare array of pointers with no count, so number and order of the slots
  // must be those of the layout.
  OrgHandle record = api_->writerFor(kind_)(session_->fileHandle, currentSection_, block.slots.data());
  if (!record) return JXUTErr(kSource, __LINE__, api_->lastErrorNumber(), kJxCannotWriteRecord);
  JXStatus status = kJxOk;
  if (kind_ == kCalendarKind && api_->fieldPut(record, calendar_field::kTakesTime, 4, &kTakesTime) != 1)
    status = JXUTErr(kSource, __LINE__, api_->lastErrorNumber(), kJxOrganizerWriteError);
  if (status == kJxOk) status = readUniqueId(record);
  // A record whose making failed half-way is not left behind.
  if (status != kJxOk && api_->recordDelete(record) == 0)
    JXUTErr(kSource, __LINE__, api_->lastErrorNumber(), kJxOrganizerDeleteError);
  releaseRecord(record);
  return status;
}

// Finds the key's field through the field list by name. uniqueId_ changes only when the read
// succeeds.
JXStatus OrgFile::readUniqueId(OrgHandle record) {
  const FieldEntry* e = entry(FindField("UniqID"));
  if (!e) return JXUTErrS(kSource, __LINE__, "UniqID", kJxFieldListInconsistent);
  const void* p = api_->fieldGet(record, e->id);
  if (!p) return JXUTErr(kSource, __LINE__, e->id, kJxCannotReadRecord);
  uniqueId_ = load<orgapi::OrgUniqueKey>(p);
  return kJxOk;
}

JXStatus OrgFile::UpdateRecordFields(std::int16_t action, const orgapi::OrgUniqueKey& key,
                                     std::int32_t alarmField) {
  // The record may lie in any listed section, not only the one being written.
  OrgHandle record = currentSection_ ? api_->recordFind(currentSection_, &key) : 0;
  // Stays 0 when the record lies in the current section, which must not be closed here. Otherwise
  // it holds the section opened for the search, kept open until the record is released.
  OrgHandle section = 0;
  for (std::size_t i = 0; !record && i < sections_.size(); ++i) {
    section = api_->sectionOpen(session_->fileHandle, sections_[i].c_str());
    if (section) record = api_->recordFind(section, &key);
    if (!record) closeSection(section);
  }
  if (!record) return JXUTErr(kSource, __LINE__, api_->lastErrorNumber(), kJxOrganizerReadError);

  // A change keeps what it replaces; a new record that fails is taken out whole instead.
  replaced_.clear();
  // Set before the first putValue, which decides by it whether to log the old value.
  keepReplaced_ = action == kActionChange;
  JXStatus status = kJxOk;
  pending_.forEachOpen([&](PendingEntry& e) {
    // The walk cannot be broken off, so after a failure the remaining entries are passed over and
    // left as they are.
    if (status != kJxOk || e.field >= kFirstVirtualCode) return;
    status = storePending(record, e);
  });
  // Runs after the fields, because it puts the time of day into the start date that the record
  // holds by then.
  if (status == kJxOk) status = storeTimes(action, record);
  // The zodiac comes before the alarm, so that nothing can fail once an alarm is inserted.
  if (status == kJxOk && kind_ == kAnniversaryKind) {
    // Read back from the record and not from pending_, so the sign is right whether or not this
    // write sent a date.
    const auto date = storedDateTime(record, anniversary_field::kDate);
    if (!date) {
      status = JXUTErr(kSource, __LINE__, anniversary_field::kDate, kJxCannotReadRecord);
    } else {
      const auto sign = static_cast<std::uint32_t>(zodiacSign(date->bMonth, date->bDay));
      status = putValue(record, anniversary_field::kZodiac, 4, &sign);
    }
  }
  if (status == kJxOk) status = SetAlarm(action, record, alarmField);
  // Needs the record still open. For a new record the log is empty and this does nothing, and
  // writeRecord discards the whole record.
  if (status != kJxOk) putBack(record);
  replaced_.clear();
  keepReplaced_ = false;
  releaseRecord(record);
  closeSection(section);
  return status;
}

// Stores one value, during a change logging the old one first. All changes to an existing record
// or alarm must go through here, or putBack cannot undo them. typeSection tells where the field's
// type is looked up, which for alarms is the reminder section.
JXStatus OrgFile::putValue(OrgHandle record, std::int32_t field, std::int32_t length, const void* value,
                           OrgHandle typeSection) {
  // Logged once for a record and field. If a start gets a new date and then a new time, the log
  // keeps the value from before both, not the one in between.
  const bool kept = std::any_of(replaced_.begin(), replaced_.end(),
                                [&](const Replaced& r) { return r.record == record && r.field == field; });
  if (keepReplaced_ && !kept) {
    const std::int32_t type = storedType(field, typeSection);
    const void* old = type != 0 ? api_->fieldGet(record, field) : nullptr;
    // A value that cannot be read could not be put back, so the field is not changed at all.
    if (!old) return JXUTErr(kSource, __LINE__, field, kJxCannotReadRecord);
    const auto* bytes = static_cast<const std::uint8_t*>(old);
    // A negative length marks text. Its size then comes from the text itself: multiTextLength for
    // a multiple-value list, or the string length with its closing zero.
    const std::int32_t oldLength = PendingValues::storedLength(type);
    std::size_t size = static_cast<std::size_t>(std::max(oldLength, 0));
    if (type == kMultiTextField)
      size = static_cast<std::size_t>(std::max(api_->multiTextLength(old), 0));
    else if (oldLength < 0)
      size = std::strlen(static_cast<const char*>(old)) + 1;
    // The length kept is the marker from storedLength and not the byte count, because putBack
    // passes it to fieldPut as it stands.
    replaced_.push_back({record, field, oldLength, {bytes, bytes + size}});
  }
  if (api_->fieldPut(record, field, length, value) != 1)
    return JXUTErr(kSource, __LINE__, api_->lastErrorNumber(), kJxOrganizerWriteError);
  return kJxOk;
}

// Undoes the logged changes of one record, latest first. A field that cannot be restored is
// reported and the others still follow. The entries are then removed, so a second call for the
// same record does nothing.
void OrgFile::putBack(OrgHandle record) {
  for (auto r = replaced_.rbegin(); r != replaced_.rend(); ++r) {
    if (r->record != record) continue;
    if (api_->fieldPut(record, r->field, r->length, r->bytes.data()) != 1)
      JXUTErr(kSource, __LINE__, api_->lastErrorNumber(), kJxOrganizerWriteError);
  }
  std::erase_if(replaced_, [&](const Replaced& r) { return r.record == record; });
}

// Stores one pending entry, first merging it with the stored value where it covers a part of it.
// The entry is marked done even if storing fails, and its own value is left alone because the
// merge works on a copy.
JXStatus OrgFile::storePending(OrgHandle record, PendingEntry& e) {
  e.done = true;
  std::vector<std::uint8_t> value = e.value;
  std::int32_t length = PendingValues::storedLength(e.type);
  switch (e.type) {
    case kMultiTextField: {
      const std::string text(reinterpret_cast<const char*>(value.data()));
      const void* p = api_->fieldGet(record, e.field);
      if (!p) return JXUTErr(kSource, __LINE__, e.field, kJxCannotReadRecord);
      const std::string existing(static_cast<const char*>(p),
                                 static_cast<std::size_t>(api_->multiTextLength(p)));
      const std::string list = multiValueToStore(text, existing);
      value.assign(list.begin(), list.end());
      length = orgapi::kTextLength;
      break;
    }
    // Half of a date-time replaces its half of the stored one: a date part of 7 April on a stored
    // 5 March 09:30 gives 7 April 09:30, and a time part of 11:00 gives 5 March 11:00.
    case kDatePartValue:
    case kTimePartValue: {
      const void* p = api_->fieldGet(record, e.field);
      if (!p) return JXUTErr(kSource, __LINE__, e.field, kJxCannotReadRecord);
      OrgDateTime merged = load<OrgDateTime>(p);
      const OrgDateTime given = load<OrgDateTime>(value.data());
      if (e.type == kDatePartValue) {
        merged.wYear = given.wYear;
        merged.bMonth = given.bMonth;
        merged.bDay = given.bDay;
      } else {
        merged = withTime(merged, secondsOf(given));
      }
      std::memcpy(value.data(), &merged, sizeof merged);
      break;
    }
    default:
      break;
  }
  // The done date is stored for completed to-dos only; for others it is passed over without an
  // error.
  if (kind_ == kToDoKind && e.field == todo_field::kDoneDate && toDoStatus_ != kToDoCompleted) return kJxOk;
  return putValue(record, e.field, length, value.data());
}

// Sets the start, then works out the end from the start as stored. That order matters, since a
// calendar start may have been rounded and the end must be measured from the rounded value.
JXStatus OrgFile::storeTimes(std::int16_t action, OrgHandle record) {
  // A new calendar entry with no time starts and ends at 08:00.
  if (kind_ == kCalendarKind && (action == kActionAdd || action == kActionReplace) && startSeconds_ < 0) {
    startSeconds_ = kUntimedSeconds;
    endOffsetMinutes_ = 0;
  }
  const auto put = [&](std::int32_t field, const OrgDateTime& t) {
    return putValue(record, field, sizeof t, &t);
  };
  if (startSeconds_ >= 0) {
    const auto start = storedDateTime(record, calendar_field::kStart);
    if (!start) return JXUTErr(kSource, __LINE__, calendar_field::kStart, kJxCannotReadRecord);
    const std::int32_t seconds =
        kind_ == kCalendarKind ? roundDownToFiveMinutes(startSeconds_) : startSeconds_;
    const OrgDateTime t = withTime(*start, seconds);
    if (const JXStatus status = put(calendar_field::kStart, t); status != kJxOk) return status;
    // With no length known the end first follows the start. If an end time was given, the steps
    // below can still replace it.
    if (endOffsetMinutes_ < 0)
      if (const JXStatus status = put(calendar_field::kEnd, t); status != kJxOk) return status;
  }
  if (endOffsetMinutes_ < 0 && endSeconds_ >= 0) {
    const auto start = storedDateTime(record, calendar_field::kStart);
    if (!start) return JXUTErr(kSource, __LINE__, calendar_field::kStart, kJxCannotReadRecord);
    // An end given as a time of day becomes a length in minutes: from 09:00 (32400) to 10:30
    // (37800) is 5400 / 60 = 90. An end an hour before the start gives -60, and the step below
    // then stores nothing.
    endOffsetMinutes_ = (endSeconds_ - secondsOf(*start)) / 60;
  }
  if (endOffsetMinutes_ >= 0) {
    const auto start = storedDateTime(record, calendar_field::kStart);
    if (!start) return JXUTErr(kSource, __LINE__, calendar_field::kStart, kJxCannotReadRecord);
    // Built on the start's date, so the end takes over the day of the start as well.
    const OrgDateTime end = withTime(*start, endSecondsAfter(secondsOf(*start), endOffsetMinutes_));
    if (const JXStatus status = put(calendar_field::kEnd, end); status != kJxOk) return status;
  }
  return kJxOk;
}

// Updates the alarm that a changed record already has, or inserts a new one, or does nothing.
// Values are collected in time, sound, message and block; for an existing alarm each is also
// stored at once through store, and for a new one they reach the file in the single insert.
JXStatus OrgFile::SetAlarm(std::int16_t action, OrgHandle record, std::int32_t alarmField) {
  if (kind_ != kCalendarKind && kind_ != kPlannerKind && kind_ != kToDoKind && kind_ != kAnniversaryKind &&
      kind_ != kCallsKind)
    return kJxOk;
  const auto flag = storedNumber(record, common_field::kAlarmFlag);
  if (!flag) return JXUTErr(kSource, __LINE__, common_field::kAlarmFlag, kJxCannotReadRecord);
  OrgHandle alarm = 0;
  bool alarmLost = false;  // the record has an alarm that cannot be reached
  if (*flag != 0) {
    orgapi::OrgUniqueKey key{};
    if (api_->alarmKey(record, &key) != 1)
      alarmLost = true;
    else if (reminderSection_)
      alarmLost = (alarm = api_->recordFind(reminderSection_, &key)) == 0;
  }
  const bool change = action == kActionChange;
  // Going on would treat the record as having no alarm, and a change could insert another beside
  // the one that was not reached. A new record without alarm values has nothing to store and
  // passes.
  if (alarmLost && (alarmFieldsGiven_ || change))
    return JXUTErr(kSource, __LINE__, api_->lastErrorNumber(), kJxOrganizerWriteError);

  OrgDateTime time{};
  // Holds the address of time, so later changes to time reach the insert without being copied into
  // the block.
  orgapi::OrgAlarmBlock block{&time, kDefaultAlarmOffset, 1, nullptr, nullptr, 0};
  std::string sound = alarmSoundDefault_;
  std::string message;
  // Runs on a change even when no alarm value was sent, because the record's date may have moved
  // and the before-or-after mark below depends on it. Everything is read before anything is
  // stored, so an unreadable alarm is left unchanged.
  if (change && alarm) {
    const auto at = storedDateTime(alarm, reminder_field::kTime);
    const auto offset = storedNumber(alarm, reminder_field::kOffset, reminderSection_);
    const auto before = storedNumber(alarm, reminder_field::kBefore, reminderSection_);
    const auto hidden = storedNumber(alarm, reminder_field::kHidden, reminderSection_);
    const void* soundText = stored(alarm, reminder_field::kSound);
    const void* messageText = stored(alarm, reminder_field::kMessage);
    if (!at || !offset || !before || !hidden || !soundText || !messageText) {
      releaseRecord(alarm);
      return JXUTErr(kSource, __LINE__, api_->lastErrorNumber(), kJxCannotReadRecord);
    }
    time = *at;
    block.uiOffset = *offset;
    block.uiBeforeAfter = *before;
    // The file stores "hidden" and the block wants "display", so the value is turned round here
    // and turned back when it is stored.
    block.fDisplay = *hidden == 0 ? 1 : 0;
    sound = static_cast<const char*>(soundText);
    message = static_cast<const char*>(messageText);
  } else if (!alarmFieldsGiven_) {
    releaseRecord(alarm);
    return kJxOk;
  } else {
    // A new alarm starts out at the record's own date and time; the alarm date and alarm time
    // entries then replace their halves.
    const auto at = storedDateTime(record, alarmField);
    if (!at) {
      releaseRecord(alarm);
      return JXUTErr(kSource, __LINE__, alarmField, kJxCannotReadRecord);
    }
    time = *at;
  }

  const bool storeInAlarm = change && alarm;
  JXStatus status = kJxOk;
  // Does nothing after a failure or when the alarm is still to be inserted, which lets the cases
  // below serve both situations.
  const auto store = [&](std::int32_t field, std::int32_t length, const void* value) {
    if (status == kJxOk && storeInAlarm) status = putValue(alarm, field, length, value, reminderSection_);
  };
  pending_.forEachOpen([&](PendingEntry& e) {
    const void* v = e.value.data();
    switch (e.field) {
      // Touches the date alone, as the time case touches the time alone, so the two entries may
      // come in either order.
      case kAlarmDateField: {
        const OrgDateTime date = load<OrgDateTime>(v);
        time.wYear = date.wYear;
        time.bMonth = date.bMonth;
        time.bDay = date.bDay;
        store(reminder_field::kTime, sizeof time, &time);
        break;
      }
      case kDisplayAlarmField: {
        block.fDisplay = load<std::int32_t>(v) != 0 ? 1 : 0;
        const std::uint32_t hidden = block.fDisplay ? 0 : 1;
        store(reminder_field::kHidden, 4, &hidden);
        break;
      }
      case kAlarmMessageField:
        message = reinterpret_cast<const char*>(v);
        store(reminder_field::kMessage, orgapi::kTextLength, message.c_str());
        break;
      case kAlarmTuneField:
        sound = reinterpret_cast<const char*>(v);
        store(reminder_field::kSound, orgapi::kTextLength, sound.c_str());
        break;
      case kAlarmLaunchField:
        store(reminder_field::kLaunch, orgapi::kTextLength, v);
        break;
      case kAlarmTimeField: {
        const int seconds = secondsOf(load<OrgDateTime>(v));
        // With an alarm time given the default offset of 5 no longer applies. It stays 0 unless
        // the half-hour form below sets the minutes between the stored time and the wanted one.
        block.uiOffset = 0;
        if (japaneseUser()) {
          const HalfHourAlarm half = halfHourAlarm(seconds);
          time = withTime(time, half.seconds);
          block.uiOffset = half.offsetMinutes;
          block.uiBeforeAfter = half.before ? 1 : 0;
        } else {
          time = withTime(time, seconds);
        }
        store(reminder_field::kTime, sizeof time, &time);
        store(reminder_field::kOffset, 4, &block.uiOffset);
        break;
      }
      default:
        // Leaves the entry open, since it is not an alarm value.
        return;
    }
    e.done = true;
  });

  // For Japanese users the mark was set with the half-hour offset and must not be overwritten. For
  // others it compares the alarm with the record's own time: a record at 10:00 with an alarm at
  // 09:45 gets 1.
  if (!japaneseUser() && status == kJxOk) {
    const auto at = storedDateTime(record, alarmField);
    if (!at) status = JXUTErr(kSource, __LINE__, alarmField, kJxCannotReadRecord);
    const DateAndTime recordAt =
        at ? DateAndTime{{at->wYear, at->bMonth, at->bDay}, secondsOf(*at)} : DateAndTime{};
    block.uiBeforeAfter =
        alarmIsBefore(recordAt, {{time.wYear, time.bMonth, time.bDay}, secondsOf(time)}) ? 1 : 0;
    store(reminder_field::kBefore, 4, &block.uiBeforeAfter);
  }

  // Taken only now, because assigning to either string earlier could have moved its characters and
  // left the pointer dangling.
  block.soundText = sound.c_str();
  block.messageText = message.c_str();
  // An alarm that could not be inserted fails the write: the record would be taken as written
  // without it.
  if (status == kJxOk && ((change && !alarm) || (!change && block.fDisplay))) {
    // Reached by a change whose record had no alarm, displayed or not, and by a new record only if
    // its alarm is to be displayed. A replacement counts as new here.
    if (api_->alarmInsert(session_->fileHandle, record, &block) != 1)
      status =
          JXUTErrS(kSource, __LINE__,
                   formatString("OrgAPIAlarmInsert uiOffset=%u uiBeforeAfter=%u fDisplay=%u \"%s\" \"%s\" "
                                "lpTime->wYear=%u lpTime->bMonth=%u lpTime->bDay=%u lpTime->bHour=%u "
                                "lpTime->bMinute=%u lpTime->bSecond=%u lpTime->gmtOffset=%d",
                                block.uiOffset, block.uiBeforeAfter, block.fDisplay, sound.c_str(),
                                message.c_str(), time.wYear, time.bMonth, time.bDay, time.bHour, time.bMinute,
                                time.bSecond, time.gmtOffset)
                       .c_str(),
                   kJxOrganizerWriteError);
  }
  // The alarm's logged values are restored here while its handle is open; UpdateRecordFields
  // restores only those of the record.
  if (status != kJxOk && alarm) putBack(alarm);
  releaseRecord(alarm);
  return status;
}

}  // namespace tess::organizer

// The repeat fan-out over the engine context: finding the date fields of the side being written,
// reading the item's own moments, and writing one instance per occurrence.

#include <algorithm>
#include <cstring>
#include <string>

#include "base/bounded_text.h"
#include "contracts/jx_fields.h"
#include "sdk/repeat/error_log_reporter.h"
#include "sdk/repeat/fan_out.h"
#include "sdk/repeat/map_side.h"
#include "sdk/repeat/repeat_entry.h"
#include "sdk/support/context_format.h"

namespace tess::sdk {
namespace {

constexpr const char* kSource = "fan_out_win.cpp";
// The first context version whose option flags are touched to show that a fan-out is running.
constexpr std::int16_t kContextVersionFanOutFlag = 13;
constexpr std::int16_t kToDos = 4;
constexpr std::int32_t kProgressFanOutBegin = 7;
constexpr std::int32_t kProgressFanOutEnd = 8;
// Includes the terminating null, so a field value is read up to 255 characters.
constexpr std::int32_t kValueSize = 256;
constexpr std::int32_t kSecondsPerMinute = 60;

// One date or time field of the item: its name and type letter.
struct DateField {
  std::string name;
  char type = kJxTypeDate;
};

struct MomentFields {
  std::optional<DateField> date, time;
};

// The entry with `flag` and `letter` on this side, or else the partner on this side of the
// other side's such entry when it is mapped and its partner is text or of the same letter.
std::optional<DateField> findField(std::span<const JXFieldMapEntry> here,
                                   std::span<const JXFieldMapEntry> other, std::uint32_t flag, char letter) {
  // An entry on the side being written wins over the route through the other side's map, whatever
  // the order of the entries.
  for (const auto& e : here)
    if ((e.flags & flag) && e.type == letter) return DateField{std::string(fixedText(e.name)), e.type};
  for (const auto& e : other) {
    if (!(e.flags & flag) || e.type != letter) continue;
    const std::int16_t m = e.mapped;
    // The partner index comes from the map, so it is checked against this side's size before it is
    // used.
    if (m < 0 || m == kJxNotToBeMapped || static_cast<std::size_t>(m) >= here.size()) continue;
    const auto& partner = here[static_cast<std::size_t>(m)];
    if (partner.type == kJxTypeText || partner.type == letter)
      return DateField{std::string(fixedText(partner.name)), partner.type};
  }
  return std::nullopt;
}

MomentFields momentFields(std::span<const JXFieldMapEntry> here, std::span<const JXFieldMapEntry> other,
                          std::uint32_t flag) {
  return {findField(here, other, flag, kJxTypeDate), findField(here, other, flag, kJxTypeTime)};
}

// One fan-out of one record. It keeps references to the rule and the access callbacks, so both
// must outlive it, and it changes the context's record in place: each instance overwrites the
// dates of the one before and is then sent.
class FanOut {
 public:
  FanOut(JXEnvContext* context, const JXRepeatRule& rule, const JXFanOutAccess& access)
      : ctx_(context), rule_(rule), access_(access), format_(contextFormat(*context)) {}

  JXStatus run(int cap) {
    // The key text comes first because the warning below may already need it to name the record.
    readKeyText();
    findFields();
    bool limited = true;
    // With no date field on this side every instance would be the same, so one is enough and the
    // instance limits are not applied.
    if (!start_.date && !end_.date) {
      warn(kJxStartDateNotMapped, keyField());
      limited = false;
      cap = 1;
    }
    const bool single = (ctx_->fanOutFlags & kJxFanOneInstance) != 0;
    if (single) {
      cap = 1;
      limited = false;
    }

    const std::int32_t* days = nullptr;
    int count = 0, entries = 0;
    std::int16_t limits[6] = {};
    // Six 16-bit limits are copied out, so the unfold call gets a local array and not the
    // context's own.
    std::memcpy(limits, ctx_->instanceLimits, sizeof limits);
    // A cap of zero or less is raised to 1.
    const auto listed = JXUnfoldItem(ctx_, &rule_, std::max(cap, 1), JXCurrentDate(), -1, 0,
                                     limited ? limits : nullptr, &days, &count, &entries);
    if (listed != kJxOk) return listed;
    // No occurrence in range is a normal result: the action tells the caller, nothing is sent and
    // no progress is reported.
    if (count == 0) {
      ctx_->recordAction = kJxActionRange;
      return kJxOk;
    }
    // Copied by the number of entries, not by count, since the list may hold excluded entries that
    // instanceDates drops later.
    const std::vector<std::int32_t> occurrences(days, days + entries);

    progress(kProgressFanOutBegin);
    // The moments must be read before the first write, because writeDate puts the instance dates
    // into the same fields.
    const auto shifts = fanOutShifts(readMoments());
    int written = 0;
    // Without a date to move, the record still goes out, once and as it is.
    const JXStatus status = shifts ? writeInstances(*shifts, occurrences, written) : sendUnchanged(written);
    progress(kProgressFanOutEnd);
    // Set even when a send fails, so the action reflects what went out before the failure.
    ctx_->recordAction = written == 0 ? kJxActionRange : (single ? kJxActionAdd : kJxActionFan);
    return status;
  }

 private:
  // Import writes the target side of the map, other modes the source side. In the intermediate
  // mode the start and end date fields come from the rule instead, and an empty name there clears
  // what the map gave; times and alarm still come from the map.
  void findFields() {
    const bool writingTarget = ctx_->transferMode == kJxTransferImport30;
    const auto here = mapSide(ctx_->map, !writingTarget), other = mapSide(ctx_->map, writingTarget);
    start_ = momentFields(here, other, kJxFieldStart);
    end_ = momentFields(here, other, kJxFieldEnd);
    alarm_ = momentFields(here, other, kJxFieldAlarmPart);
    if (ctx_->transferMode == kJxTransferIntermediate) {
      const auto own = [](const char* name) {
        const std::string_view n = fixedText({name, 31});
        return n.empty() ? std::nullopt : std::optional<DateField>(DateField{std::string(n), kJxTypeDate});
      };
      start_.date = own(rule_.basic.startField);
      end_.date = own(rule_.basic.endField);
    }
  }

  // The key field of the side being written, by its index into the context's field list.
  std::string keyField() const {
    const std::int16_t index =
        ctx_->transferMode == kJxTransferImport30 ? ctx_->map.targetKeyField : ctx_->map.sourceKeyField;
    if (!ctx_->fieldList || index < 0 || index >= ctx_->fieldListCount) return {};
    return std::string(fixedText(ctx_->fieldList[index].name));
  }

  // The log lines of the fan-out name the record by its key text.
  void readKeyText() {
    // A key text that is already there is kept.
    if (ctx_->recordKey[0] != '\0') return;
    const auto key = keyField();
    if (key.empty()) return;
    if (const auto text = value(DateField{key, kJxTypeText})) copyText(ctx_->recordKey, *text);
  }

  void warn(JXStatus code, const std::string& field) {
    if (access_.warn) access_.warn(ctx_, code, field.c_str());
  }

  void progress(std::int32_t code) {
    if (ctx_->progress) ctx_->progress(code, 0, 0);
  }

  // Reads a field as text, or gives nothing when the read fails. A truncated value still counts,
  // and the returned size is clamped because it may not fit the buffer: a size of 300 would leave
  // 255 characters.
  std::optional<std::string> value(const DateField& field) {
    std::string buffer(kValueSize, '\0');
    std::int32_t size = kValueSize - 1;
    const auto status = access_.fields.get(ctx_, field.name.c_str(), buffer.data(), &size);
    if (status != kJxOk && status != kJxValueTruncated) return std::nullopt;
    buffer.resize(static_cast<std::size_t>(std::clamp<std::int32_t>(size, 0, kValueSize - 1)));
    return buffer;
  }

  std::optional<std::int32_t> dayOf(const DateField& field) {
    const auto text = value(field);
    if (!text || text->empty()) return std::nullopt;
    std::int32_t day = 0;
    if (field.type == kJxTypeDate) {
      day = JXDateTextToDayNum(text->substr(0, 8).c_str());
      // Day 0 is a real date, 19000101, so a result of 0 is accepted only when the text says
      // exactly that; otherwise it counts as unreadable.
      return day > 0 || text->substr(0, 8) == "19000101" ? std::optional(day) : std::nullopt;
    }
    if (JXDateTextToDayNumFmt(&format_, text->c_str(), &day) != kJxOk) return std::nullopt;
    return day;
  }

  std::optional<std::int32_t> minuteOf(const std::optional<DateField>& field) {
    if (!field) return std::nullopt;
    const auto text = value(*field);
    // An empty time field means midnight, while an empty text field means no time; minutesOf
    // treats both as 0.
    if (!text || text->empty()) return field->type == kJxTypeTime ? std::optional(0) : std::nullopt;
    std::int32_t seconds = 0;
    if (field->type == kJxTypeTime) {
      seconds = JXTimeTextToSeconds(text->c_str());
    } else if (JXParseTimeToSeconds(&format_, text->c_str(), &seconds) != kJxOk) {
      return std::nullopt;
    }
    // Seconds within the minute are cut off: 34259 becomes minute 570.
    return seconds / kSecondsPerMinute;
  }

  ItemMoment momentOf(const MomentFields& f) {
    ItemMoment m;
    if (f.date) m.day = dayOf(*f.date);
    // A time without a day cannot be placed, so it is not read.
    if (m.day) m.minute = minuteOf(f.time);
    return m;
  }

  ItemMoments readMoments() {
    ItemMoments item{momentOf(start_), momentOf(end_), momentOf(alarm_), ctx_->category == kToDos};
    return item;
  }

  // Writes `day` into the field: 0, or the failure of the write.
  JXStatus writeDate(const DateField& field, std::int32_t day) {
    std::string text;
    if (field.type == kJxTypeDate) {
      // The current value is read again so that a time part after the date survives; if it cannot
      // be read, the date goes in alone.
      const auto t = dateFieldText(value(field).value_or(""), day);
      if (!t) return kJxCannotGetPutField;
      text = *t;
    } else {
      char buffer[kJxFormattedSize] = {};
      text = JXFormatDayNum(&format_, day, buffer);
    }
    const auto status =
        access_.fields.put(ctx_, field.name.c_str(), text.c_str(), static_cast<std::int32_t>(text.size()));
    // The cannot-get-or-put status is left to the caller, which reports it for the start date
    // under its own code.
    if (status != kJxOk && status != kJxCannotGetPutField) warn(status, field.name);
    return status;
  }

  // Sends the record as it stands, both for a record without dates and for an instance whose dates
  // were just written. It sets the count to 1 and does not add to it, so writeInstances passes a
  // counter of its own.
  JXStatus sendUnchanged(int& written) {
    const auto sent = access_.sendInstance(ctx_);
    // Only an export logs the failure here; otherwise the raw status goes back.
    if (sent != kJxOk) return access_.exporting ? JXUTErr(kSource, __LINE__, sent, kJxRuleFailed) : sent;
    written = 1;
    return kJxOk;
  }

  // Writes alarm, start and end for each instance and then sends it. A failed send ends the run
  // with its status, and written keeps the number already sent.
  JXStatus writeInstances(const FanOutShifts& shifts, const std::vector<std::int32_t>& occurrences,
                          int& written) {
    const auto instances = instanceDates(shifts, occurrences);
    for (std::size_t i = 0; i < instances.size(); ++i) {
      const auto& dates = instances[i];
      bool last = i + 1 == instances.size();
      if (dates.alarm && alarm_.date) writeDate(*alarm_.date, *dates.alarm);
      const auto startWrite = start_.date ? writeDate(*start_.date, dates.start) : kJxCannotGetPutField;
      if (startWrite == kJxCannotGetPutField && start_.date) warn(kJxStartDateNotMapped, start_.date->name);
      if (dates.end) {
        const auto endWrite = end_.date ? writeDate(*end_.date, *dates.end) : kJxCannotGetPutField;
        // When neither start nor end could be written, later instances would carry the same dates,
        // so this one is still sent but is made the last.
        if (startWrite != kJxOk && endWrite != kJxOk) last = true;
      }
      int sent = 0;
      if (const auto status = sendUnchanged(sent); status != kJxOk) return status;
      ++written;
      if (last) break;
      // Anything but kJxOk from this optional callback stops the fan-out without an error. It is
      // not called after the last instance.
      if (access_.afterInstance && access_.afterInstance(ctx_, dates.start) != kJxOk) break;
    }
    return kJxOk;
  }

  JXEnvContext* ctx_;
  const JXRepeatRule& rule_;
  const JXFanOutAccess& access_;
  JXDateTimeFormat format_;
  MomentFields start_, end_, alarm_;
};

}  // namespace
}  // namespace tess::sdk

using namespace tess::sdk;

// Checks that the callbacks the fan-out cannot do without are set; warn and afterInstance may be
// missing. The active flag is up for the whole run, so code called back from it can tell that a
// fan-out is under way.
JXStatus JXFanOutRepeatWith(JXEnvContext* context, const JXRepeatRule* rule, int cap,
                            const JXFanOutAccess& access) {
  if (!context || !rule || !access.fields.get || !access.fields.put || !access.sendInstance)
    return JXUTErr(kSource, __LINE__, kJxRuleFailed, kJxRuleFailed);
  const bool flagged = context->version >= kContextVersionFanOutFlag;
  if (flagged) context->optionFlags |= kJxOptionFanOutActive;
  const auto status = FanOut(context, *rule, access).run(cap);
  if (flagged) context->optionFlags &= ~kJxOptionFanOutActive;
  return status;
}

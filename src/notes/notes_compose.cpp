// The commit step of a written record: items the engine did not write get their defaults,
// composite items are built from their parts, and items of disabled groups are removed.
#include <string>

#include "notes/notes_xlate.h"
#include "notes/rules/datetime_text.h"
#include "notes/session/notes_session.h"
#include "notes/session/notes_status.h"
#include "sdk/support/dates.h"

namespace tess::notes {
namespace {

constexpr char kLastName[] = "LastName";
constexpr char kEarliestSecond[] = "000001";

// The default of the "DeliveredDate" row, set at commit from the note's "PostedDate".
std::string gDeliveredDate;

}  // namespace

JXStatus C_LotusNotes_Xlate::ComposeAll() {
  composePending_ = 0;
  if (access_.Category() == kCategoryEmail) {
    const FolderRequest& request = access_.email.folderRequest();
    if (request.inbox || request.send || writeAction_ != kJxWriteAdd) {
      PostedDateAtCommit();
    } else {
      const std::int32_t action = writeAction_;
      writeAction_ = kJxWriteChange;
      PostedDateAtCommit();
      writeAction_ = action;
    }
    C_LotusNotes_FieldTable delivered = fields_;
    const bool hasRow = delivered.Find("DeliveredDate");
    if (!access_.HasItem("BlindCopyTo") && access_.HasItem("PostedDate") && !request.send && hasRow) {
      LNDatetime when = notesGlobal()->session().GetCurrentDatetime();
      LNDatetime postedValue;
      const char* text = nullptr;
      if (access_.GetField("PostedDate", &text, kLetterDate, 0) == kJxOk && *text) {
        DatetimeFromDateText(text, postedValue);
        if (access_.GetField("PostedDate", &text, kLetterTime, 1) == kJxOk)
          DatetimeFromTimeText(text, postedValue);
        when = postedValue;
      }
      gDeliveredDate = when.GetText().str();
      delivered.Row().defaultText = gDeliveredDate.c_str();
      delivered.Row().flags |= kRowInclude;
    }
    if (request.send) {
      if (access_.HasItem("DeliveredDate")) access_.deleteField("DeliveredDate");
      if (hasRow) delivered.Row().flags &= ~kRowInclude;
      if (!access_.HasItem("PostedDate")) {
        const std::int32_t action = writeAction_;
        writeAction_ = kJxWriteReplace;
        PostedDateAtCommit();
        writeAction_ = action;
        if (access_.HasItem("TempPostedDate")) access_.deleteField("TempPostedDate");
      }
    }
  }
  const bool creating = writeAction_ == kJxWriteReplace || writeAction_ == kJxWriteAdd;
  if (!creating && writeAction_ != kJxWriteChange) return kJxOk;
  for (int more = fields_.First(); more; more = fields_.Next())
    ComposeItem(creating ? kRowInclude : kRowComposed, 1);
  return kJxOk;
}

JXStatus C_LotusNotes_Xlate::ComposeItem(std::uint32_t includeMask, int composite) {
  ItemRow& row = fields_.Row();
  if (row.flags & kRowNotComposed) return 1;
  if (!fields_.GroupEnabled()) {
    if (access_.HasItem(row.name)) access_.deleteField(row.name);
    return 1;
  }
  if (row.written) return 1;
  if (access_.Category() == kCategoryEmail) {
    if ((row.flags & includeMask) && !access_.HasItem(row.name))
      access_.CreateField(row.name, row.defaultText, row.type, row.itemFlags);
  } else if ((row.flags & includeMask & kRowInclude) && fields_.PartCount() == 0) {
    access_.CreateField(row.name, row.defaultText, row.type, row.itemFlags);
    return 1;
  }
  if (composite && (row.flags & includeMask & (kRowInclude | kRowComposed)) && fields_.PartCount() > 0) {
    switch (row.type) {
      case kTypeTimeRange:
        composeTimeRange();
        break;
      case kTypeDatetime:
        composeDateTime();
        break;
      case kTypeText:
        composeText();
        break;
      default:
        break;
    }
  }
  return 1;
}

JXStatus C_LotusNotes_Xlate::composeTimeRange() {
  C_LotusNotes_FieldTable parts = fields_;
  const char* first = parts.FirstPart();
  const char* second = parts.NextPart();
  if (!first || !second) return kJxOk;
  C_LotusNotes_FieldTable look = fields_;
  const bool firstWritten = look.Find(first) && look.Row().written;
  const bool secondWritten = look.Find(second) && look.Row().written;
  if (!firstWritten && !secondWritten) return kJxOk;
  const auto read = [this](const char* item) {
    LNDatetime value;
    const char* text = nullptr;
    if (access_.GetField(item, &text, kLetterDate, 0) == kJxOk) DatetimeFromDateText(text, value);
    if (access_.GetField(item, &text, kLetterTime, 1) == kJxOk) DatetimeFromTimeText(text, value);
    return value;
  };
  const std::string text = read(first).GetText().str() + "\n" + read(second).GetText().str();
  if (text == "\n") return kJxOk;
  ItemRow& row = fields_.Row();
  if (access_.HasItem(row.name)) access_.deleteField(row.name);
  if (access_.CreateField(row.name, text.c_str(), row.type, row.itemFlags) == kJxOk) row.written = 1;
  return kJxOk;
}

JXStatus C_LotusNotes_Xlate::composeDateTime() {
  ItemRow& row = fields_.Row();
  C_LotusNotes_FieldTable parts = fields_;
  const char* first = parts.FirstPart();
  C_LotusNotes_FieldTable look = fields_;
  const bool firstWritten = first && look.Find(first) && look.Row().written;
  const auto partText = [this, first](char letter) {
    const char* text = nullptr;
    if (!first || access_.GetField(first, &text, letter, letter == kLetterTime) != kJxOk)
      return std::string();
    return std::string(text);
  };
  LNDatetime value;
  bool set = false;
  switch (fields_.PartMode()) {
    case kComposeCopy:
    case kComposeDate:
    case kComposeTime:
      if (!firstWritten) break;
      if (fields_.PartMode() != kComposeTime) DatetimeFromDateText(partText(kLetterDate).c_str(), value);
      if (fields_.PartMode() != kComposeDate) DatetimeFromTimeText(partText(kLetterTime).c_str(), value);
      set = value.HasDate() || value.HasTime();
      break;
    case kComposeCreated:
      set = access_.GetCreatedTime(&value) == kJxOk;
      break;
    case kComposeEarlierDate:
    case kComposeEarlierDateIfSet:
    case kComposeEarlierDateTime:
    case kComposeEarlierDateTimeIfSet: {
      const bool withTime = fields_.PartMode() >= kComposeEarlierDateTime;
      const bool takeWhenUnset =
          fields_.PartMode() == kComposeEarlierDate || fields_.PartMode() == kComposeEarlierDateTime;
      LNDatetime part;
      DatetimeFromDateText(partText(kLetterDate).c_str(), part);
      if (withTime) {
        const std::string time = partText(kLetterTime);
        DatetimeFromTimeText(time.empty() ? kEarliestSecond : time.c_str(), part);
      }
      if (!part.HasDate()) break;
      LNDatetime own;
      const char* text = nullptr;
      if (access_.HasItem(row.name) && access_.GetField(row.name, &text, kLetterDate, 0) == kJxOk && *text) {
        DatetimeFromDateText(text, own);
        if (withTime && access_.GetField(row.name, &text, kLetterTime, 1) == kJxOk)
          DatetimeFromTimeText(*text ? text : kEarliestSecond, own);
      }
      const bool ownSet = own.HasDate();
      const auto later = [withTime](const LNDatetime& a, const LNDatetime& b) {
        const auto dayA = DatetimeToDayNumber(a), dayB = DatetimeToDayNumber(b);
        if (!withTime || dayA != dayB) return dayA > dayB;
        return DatetimeToSeconds(a) > DatetimeToSeconds(b);
      };
      if ((ownSet && later(own, part)) || (!ownSet && takeWhenUnset)) {
        value = part;
        set = true;
      }
      break;
    }
    case kComposeNow:
      DatetimeFromDayNumber(JXCurrentDate(), value);
      DatetimeFromSeconds(JXCurrentTime(), value);
      if (!value.HasTime()) value.SetTime(0, 0, 0, 0);
      set = value.HasDate();
      break;
    default:
      break;
  }
  if (!set) return kJxOk;
  if (putText(row.name, value.GetText().str(), row.type, row.itemFlags) == kJxOk) row.written = 1;
  return kJxOk;
}

JXStatus C_LotusNotes_Xlate::composeText() {
  ItemRow& row = fields_.Row();
  if (fields_.PartCount() <= 0) return kJxOk;
  C_LotusNotes_FieldTable parts = fields_;
  const int mode = fields_.PartMode();
  std::string text;
  bool writeEmpty = mode == kComposeLines;
  if (mode == kComposeUserName) {
    const C_LotusNotes_Global* global = notesGlobal();
    text = global->serverMode && !notesIni().Owner.empty() ? notesIni().Owner
                                                           : global->session().GetUserName().str();
  } else {
    std::vector<std::string> values;
    bool lastNameEmpty = false;
    for (const char* part = parts.FirstPart(); part; part = parts.NextPart()) {
      const char* read = nullptr;
      values.emplace_back(access_.GetField(part, &read, kLetterText, 0) == kJxOk ? read : "");
      if (mode == kComposeNameWords && std::string_view(part) == kLastName && values.back().empty()) {
        lastNameEmpty = true;
        break;
      }
    }
    switch (mode) {
      case kComposeLines: {
        const std::string none;
        const std::string& street = values.size() > 0 ? values[0] : none;
        const std::string& city = values.size() > 1 ? values[1] : none;
        const std::string& state = values.size() > 2 ? values[2] : none;
        text = street;
        if (!city.empty()) text += (street.empty() ? "" : "\n") + city;
        // A state follows its city after ", "; without a city it takes a line of its own.
        if (!state.empty()) text += (!city.empty() ? ", " : street.empty() ? "" : "\n") + state;
        break;
      }
      case kComposeWords:
      case kComposeNameWords:
        if (lastNameEmpty) {
          writeEmpty = true;
          break;
        }
        for (std::size_t i = 0; i < values.size(); ++i) text += (i ? " " : "") + values[i];
        break;
      case kComposeCopy:
        if (!values.empty()) text = values.back();
        break;
      default:
        return kJxOk;
    }
  }
  if (text.empty() && !writeEmpty) return kJxOk;
  if (putText(row.name, text, row.type, row.itemFlags) == kJxOk) row.written = 1;
  return kJxOk;
}

}  // namespace tess::notes

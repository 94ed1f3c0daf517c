// Items of the current note read and written as the engine's field texts, and the "Duration"
// item of a multi-day calendar entry as a repeat rule.
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "base/bounded_text.h"
#include "notes/address/address_list.h"
#include "notes/rules/datetime_text.h"
#include "notes/rules/item_tables.h"
#include "notes/session/leading_number.h"
#include "notes/session/notes_session.h"
#include "notes/session/notes_status.h"
#include "notes/store/notes_access.h"

namespace tess::notes {
namespace {

constexpr std::string_view kListSeparator = kNotesListSeparator;
constexpr char kRuleType0 = 0;

std::string numberText(double value) { return formatString("%.15g", value); }

std::string trimLeft(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first);
}

// Notes keeps the lines of one text entry apart with NULs; the engine sees line feeds.
std::string linesOf(std::string entry) {
  for (char& c : entry)
    if (c == '\0') c = '\n';
  return entry;
}

std::string nulsOf(const std::string& value) {
  std::string out;
  out.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (::IsDBCSLeadByte(static_cast<BYTE>(value[i])) && i + 1 < value.size()) {
      out += value[i];
      out += value[++i];
      continue;
    }
    out += value[i] == '\n' ? '\0' : value[i];
  }
  return out;
}

void toSessionZone(LNDatetime& value) {
  LNInternational international;
  notesGlobal()->session().GetInternational(&international);
  value.AdjustTimeZone(international.GetTimeZone(), international.GetIsDST());
}

}  // namespace

JXStatus C_LotusNotes_Access::ensureOpen() {
  if (note_.IsNull()) throw static_cast<LNSTATUS>(LNERR_NOT_OPEN);
  if (!note_.IsOpen()) note_.Open();
  return kJxOk;
}

int C_LotusNotes_Access::HasItem(const char* name) {
  try {
    ThrowAllErrorsGuard guard;
    ensureOpen();
    return note_.HasItem(name) ? 1 : 0;
  } catch (LNSTATUS) {
    return 0;
  }
}

LNITEMTYPE C_LotusNotes_Access::GetItemType(const char* name) {
  try {
    ThrowAllErrorsGuard guard;
    ensureOpen();
    if (!note_.HasItem(name)) return kNoItemType;
    LNItem item;
    note_.GetItem(name, &item);
    return item.GetType();
  } catch (LNSTATUS) {
    return kNoItemType;
  }
}

std::string C_LotusNotes_Access::dateTimeText(const LNDatetime& value, char letter, int seconds) {
  if (letter == kLetterDate) return DatetimeToDateText(value);
  if (letter == kLetterTime) return seconds ? DatetimeToTimeTextSeconds(value) : DatetimeToTimeText(value);
  return value.GetText().str();
}

JXStatus C_LotusNotes_Access::GetField(const char* name, const char** out, char letter, int seconds) {
  listResult_.clear();
  result_ = LNString();
  *out = listResult_.c_str();
  try {
    ThrowAllErrorsGuard guard;
    ensureOpen();
    if (!note_.HasItem(name)) {
      traceIf(kTraceReads, formatString("LNTrace: GetField Warning: Requested field '%s' is not available.  "
                                        "A blank value will be returned.",
                                        name));
      return kJxOk;
    }
    LNItem item;
    note_.GetItem(name, &item);
    const bool email = category_ == kCategoryEmail;
    bool traced = true;
    std::string text;
    switch (item.GetType()) {
      case LNITEMTYPE_RICHTEXT:
        text = item.richText();
        break;
      case LNITEMTYPE_NUMBERS:
        if (!item.numbers().empty()) text = numberText(item.numbers().front());
        break;
      case LNITEMTYPE_DATETIMES:
        if (!item.datetimes().empty()) {
          LNDatetime value = item.datetimes().front();
          // Only a value that names an instant moves into the session's zone.
          if (value.HasDate() && value.HasTime()) toSessionZone(value);
          text = dateTimeText(value, letter, seconds);
        }
        break;
      case LNITEMTYPE_TEXT: {
        const bool names = (item.GetFlags() & kItemNames) != 0 ||
                           (email && (letter == kLetterNames || letter == kLetterAddressList));
        const bool addressList = email && letter == kLetterAddressList;
        const std::string separator = !names ? "\n" : addressList ? std::string(kListSeparator) : ",";
        for (std::size_t i = 0; i < item.texts().size(); ++i) {
          if (i) text += separator;
          text += linesOf(trimLeft(item.texts()[i]));
        }
        if (addressList && !item.texts().empty()) {
          text += kListSeparator;
          traced = false;
        }
        break;
      }
      case LNITEMTYPE_DATETIMERANGES:
        if (!item.ranges().empty()) {
          const LNDatetimeRange& range = item.ranges().front();
          if (letter == kLetterDate)
            text = DatetimeToDateText(range.begin);
          else if (letter == kLetterTime)
            text = DatetimeToTimeText(range.begin);
          else
            text = numberText(std::floor((range.end.Instant() - range.begin.Instant()) / 6000.0));
        }
        break;
      case LNITEMTYPE_ERRORITEM:
        traceIf(kTraceReads,
                formatString("LNTrace: GetField Error: Field '%s' is corrupt.  The current record "
                             "will be skipped.",
                             name));
        return kJxCannotReadRecord;
      default:
        traceIf(kTraceReads,
                formatString("LNTrace: GetField Error: Field '%s' is of unknown type.  The current "
                             "record will be skipped.",
                             name));
        return kJxCannotReadRecord;
    }
    listResult_ = std::move(text);
    *out = listResult_.c_str();
    if (traced)
      traceIf(kTraceReads,
              formatString("LNTrace: Get field data: Label = %s, Data = %.50s", name, listResult_.c_str()));
    return kJxOk;
  } catch (LNSTATUS status) {
    ReportNotesError("GetField( ) Error - ", status);
    traceIf(kTraceReadErrors, formatString("LNTrace: Get field error: Label = %s", name));
    listResult_.clear();
    *out = listResult_.c_str();
    return kJxCannotReadRecord;
  }
}

// Replaces the text of a rich-text item and keeps what is not text: the place marker, and the
// hotspots, which move to the end.
JXStatus C_LotusNotes_Access::richTextEdit(const char* name, const char* value, bool* done) {
  *done = false;
  LNItem item;
  note_.GetItem(name, &item);
  LNRichText text = item.richObjects();
  std::vector<LNRTObject> held;
  try {
    for (LNINT i = 0; i < text.GetObjectCount();) {
      const LNRTObject* object = text.GetObject(i);
      if (object->GetType() != LNRTTYPE_HOTSPOT) {
        ++i;
        continue;
      }
      LNRTObject hotspot = *object;
      hotspot.text.assign(1, ' ');
      held.push_back(hotspot);
      text.DeleteObject(i);
    }
  } catch (LNSTATUS) {
  }
  try {
    for (LNINT i = 0; i < text.GetObjectCount();) {
      const LNRTObject* object = text.GetObject(i);
      if (object->GetType() != LNRTTYPE_COMPOSITE_DATA ||
          (object->GetCDSignature() != 0xFFAD && object->GetCDSignature() != 0x00AE)) {
        ++i;
        continue;
      }
      const bool twice = object->GetCDSignature() == 0xFFAD;
      text.MergeParagraph(i);
      text.DeleteObject(i);
      if (twice) {
        LNINT next = i;
        while (text.GetObject(next) && text.GetObject(next)->GetType() == LNRTTYPE_PARAGRAPH) ++next;
        if (text.GetObject(next)) text.DeleteObject(next);
      }
    }
  } catch (LNSTATUS) {
  }
  try {
    for (LNINT i = 0; i < text.GetObjectCount();) {
      const int type = text.GetObject(i)->GetType();
      if (type == LNRTTYPE_TEXT || type == LNRTTYPE_PARAGRAPH)
        text.DeleteObject(i);
      else
        ++i;
    }
  } catch (LNSTATUS) {
  }
  const bool empty = text.GetObjectCount() == 0;
  std::string inserted = value ? value : "";
  if (!empty) inserted += '\n';
  text.InsertText(0, inserted);
  for (const LNRTObject& hotspot : held) text.Append(hotspot);
  note_.CreateItem(LNItem::RichText(name, text, item.attachments()), LNITEMOPTION_DELETE_APPEND);
  *done = true;
  return kJxOk;
}

JXStatus C_LotusNotes_Access::PutField(const char* name, const char* value) {
  try {
    ThrowAllErrorsGuard guard;
    ensureOpen();
    LNItem item;
    note_.GetItem(name, &item);
    const std::uint16_t flags = item.GetFlags();
    LNITEMTYPE type = item.GetType();
    if (type == LNITEMTYPE_RICHTEXT) {
      bool done = false;
      richTextEdit(name, value, &done);
      if (done) return kJxOk;
    }
    if (type != LNITEMTYPE_NUMBERS && type != LNITEMTYPE_DATETIMES && type != LNITEMTYPE_TEXT &&
        type != LNITEMTYPE_DATETIMERANGES && type != LNITEMTYPE_RICHTEXT) {
      // An item this layer cannot write stays as it is: deleting it would lose its value.
      traceIf(kTraceWriteErrors, formatString("LNTrace: Put field error: Label = %s", name));
      return JXUTErrS(kSourceApi, __LINE__, name, kJxCannotWriteRecord);
    }
    note_.DeleteItem(name);
    return CreateField(name, value, type, flags);
  } catch (LNSTATUS status) {
    ReportNotesError("PutField( ) Error - ", status);
    traceIf(kTraceWriteErrors, formatString("LNTrace: Put field error: Label = %s", name));
    return kJxCannotWriteRecord;
  }
}

JXStatus C_LotusNotes_Access::CreateField(const char* name, const char* value, LNITEMTYPE type,
                                          std::uint16_t flags) {
  const std::string text = value ? value : "";
  try {
    ThrowAllErrorsGuard guard;
    ensureOpen();
    LNItem item;
    switch (type) {
      case LNITEMTYPE_RICHTEXT:
        item = LNItem::RichText(name, std::string_view(text));
        break;
      case LNITEMTYPE_NUMBERS:
        item = LNItem::Numbers(name, {static_cast<double>(leadingNumber(text))}, flags);
        break;
      case LNITEMTYPE_DATETIMES: {
        LNDatetime parsed;
        try {
          LNDatetime::FromText(text, &parsed);
          LNInternational international;
          notesGlobal()->session().GetInternational(&international);
          parsed.SetTimeZone(international.GetTimeZone(), international.GetIsDST());
          item = LNItem::Datetimes(name, {parsed}, flags);
        } catch (LNSTATUS) {
          item = LNItem::Text(name, {text}, flags);
        }
        break;
      }
      case LNITEMTYPE_TEXT: {
        const bool email = category_ == kCategoryEmail;
        if (email && text.find(kListSeparator) != std::string::npos) flags |= kItemNames;
        std::vector<std::string> entries;
        if (email && (flags & kItemNames)) {
          for (std::size_t at = 0;;) {
            const auto next = text.find(kListSeparator, at);
            if (next == std::string::npos) break;
            entries.push_back(trimLeft(text.substr(at, next - at)));
            at = next + kListSeparator.size();
          }
          if (std::string_view(name) == "SendTo") recipients = entries;
        } else {
          entries.push_back(nulsOf(text));
        }
        item = LNItem::Text(name, entries, flags);
        break;
      }
      case LNITEMTYPE_DATETIMERANGES: {
        LNDatetimeRange range;
        RangeFromText(text.c_str(), range);
        item = LNItem::Ranges(name, {range}, flags);
        break;
      }
      default:
        return kJxOk;
    }
    note_.CreateItem(item, LNITEMOPTION_DELETE_APPEND);
    return kJxOk;
  } catch (LNSTATUS status) {
    ReportNotesError("CreateField( ) Error - ", status);
    traceIf(kTraceWriteErrors, formatString("LNTrace: Put field error: Label = %s", name));
    return kJxCannotWriteRecord;
  }
}

JXStatus C_LotusNotes_Access::deleteField(const char* name) {
  try {
    ThrowAllErrorsGuard guard;
    ensureOpen();
    note_.DeleteItem(name);
    return kJxOk;
  } catch (LNSTATUS status) {
    ReportNotesError("deleteField( ) Error - ", status);
    traceIf(kTraceWriteErrors, formatString("DeleteField('%s') failed", name));
    return kJxCannotWriteRecord;
  }
}

JXStatus C_LotusNotes_Access::GetDurationRepeat(RepeatRule* rule) {
  if (!HasItem("Duration")) return -1;
  const char* text = nullptr;
  if (GetField("Duration", &text, kLetterNumber, 0) != kJxOk) return -1;
  const long duration = leadingNumber(text);
  if (duration <= 1) return kJxOk;
  if (!HasItem("StartDateTime")) return -1;
  try {
    ThrowAllErrorsGuard guard;
    LNItem start;
    note_.GetItem("StartDateTime", &start);
    if (start.GetType() != LNITEMTYPE_DATETIMES || start.datetimes().empty()) return -1;
    rule->type = kRuleType0;
    rule->start = DatetimeToDayNumber(start.datetimes().front());
    rule->duration = static_cast<std::int16_t>(duration);
    rule->stop = rule->start + rule->duration - 1;
    return kJxOk;
  } catch (LNSTATUS status) {
    ReportNotesError("GetField( ) Error - ", status);
    return -1;
  }
}

JXStatus C_LotusNotes_Access::PutDurationRepeat(const RepeatRule* rule) {
  if (rule->type != kRuleType0) return kJxOk;
  try {
    ThrowAllErrorsGuard guard;
    ensureOpen();
    note_.CreateItem(LNItem::Numbers("Duration", {static_cast<double>(rule->duration)}, kItemSummary),
                     LNITEMOPTION_DELETE_APPEND);
    if (rule->duration > 1) {
      LNDatetime start, end;
      DatetimeFromDayNumber(rule->start, start);
      DatetimeFromDayNumber(rule->start + rule->duration - 1, end);
      end.SetTime(23, 59, 1, 0);
      note_.CreateItem(LNItem::Datetimes("StartDateTime", {start}, kItemSummary), LNITEMOPTION_DELETE_APPEND);
      note_.CreateItem(LNItem::Datetimes("EndDateTime", {end}, kItemSummary), LNITEMOPTION_DELETE_APPEND);
    }
  } catch (LNSTATUS status) {
    ReportNotesError("PutField( ) Error - ", status);
  }
  return kJxOk;
}

}  // namespace tess::notes

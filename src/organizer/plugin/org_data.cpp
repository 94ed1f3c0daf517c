// The Organizer data source over the Organizer file object.

#include "organizer/plugin/org_data.h"

#include <algorithm>
#include <cstring>

#include "base/bounded_text.h"
#include "sdk/support/memory.h"

namespace tess::organizer {
namespace {

// Adapts the transfer driver's calls to the Organizer file object held in file_. Calls that open,
// step through and close the file are handed on without the state, while calls that carry a value
// use the state's pValue buffer: valueOf reads a text from it and deliver writes one into it.
// There cbValue is the buffer's capacity and cbValueLen the length of the text without its NUL.
constexpr char kSource[] = "CORGFILE";

// Passes on only the first character of the field's type, and an empty name in place of a null
// one.
OrgFieldRef refOf(const CJXField* fld) { return {fld->name ? fld->name : "", fld->type[0]}; }

// The stated length is only an upper bound: a negative one counts as 0, one past the buffer is cut
// to cbValue, and the text ends at an earlier NUL. A null buffer gives an empty text.
std::string valueOf(const JXTransState* st) {
  if (!st->pValue) return {};
  const auto length = static_cast<std::size_t>(std::max(st->cbValueLen, 0));
  return std::string(st->pValue, strnlen(st->pValue, std::min<std::size_t>(length, st->cbValue)));
}

// The text into the state's value buffer, grown by whole steps as it needs.
JXStatus deliver(JXTransState* st, std::string_view text) {
  const auto needed = static_cast<std::int32_t>(text.size() + 1);
  if (needed > st->cbValue || !st->pValue) {
    // Rounds the missing bytes up to whole steps. With cbValue 2048 and a text of 5000 characters,
    // needed is 5001, steps is (5001 - 2048 + 2047) / 2048 = 2 and the new size is 6144. With a
    // null buffer, cbValue 2048 and needed 10, steps is 0 and 2048 bytes are allocated.
    const std::int32_t steps =
        (needed - std::max(st->cbValue, 0) + COrgFile::kValueStep - 1) / COrgFile::kValueStep;
    const std::int32_t size = std::max(st->cbValue, 0) + steps * COrgFile::kValueStep;
    void* grown = JXMemReAlloc(static_cast<std::uint32_t>(size), &st->hValue, st->pValue);
    if (!grown) {
      // Pointer and sizes are cleared together, so that valueOf then reads an empty text and the
      // next deliver allocates afresh.
      st->pValue = nullptr;
      st->cbValue = 0;
      st->cbValueLen = 0;
      return JXUTErr(kSource, __LINE__, size, kJxNoMemory);
    }
    st->pValue = static_cast<char*>(grown);
    st->cbValue = size;
  }
  std::memcpy(st->pValue, text.data(), text.size());
  st->pValue[text.size()] = '\0';
  st->cbValueLen = static_cast<std::int32_t>(text.size());
  return kJxOk;
}

}  // namespace

COrgFile::COrgFile(JXEnvContext* ctx) : file_(ctx) {
  instanceCap = kInstanceCap;
  scratchSize = kScratchSize;
  valueSize = kValueSize;
  valueLimit = kValueLimit;
  valueStep = kValueStep;
  // ExportCoded and ImportCoded take kConversionSize as the capacity of conv, so this value must
  // stay equal to it.
  convSize = kConversionSize;
}

COrgFile::~COrgFile() = default;

JXStatus COrgFile::Open(JXEnvContext* ctx, JXTransState*, int mode) { return file_.Open(ctx, mode); }
JXStatus COrgFile::Close(JXEnvContext* ctx, JXTransState*) { return file_.Close(ctx); }
JXStatus COrgFile::Init(JXEnvContext* ctx, JXTransState*) { return file_.Init(ctx); }
JXStatus COrgFile::PrepareFile(JXEnvContext* ctx, JXTransState*) { return file_.PrepareFile(ctx); }

JXStatus COrgFile::CountRecords(JXEnvContext* ctx, JXTransState* st) {
  return file_.CountRecords(ctx, st->nRecords);
}

JXStatus COrgFile::ReadNextRecord(JXEnvContext* ctx, JXTransState*) { return file_.ReadNextRecord(ctx); }
JXStatus COrgFile::EndRead(JXEnvContext* ctx, JXTransState*) { return file_.EndRead(ctx); }

JXStatus COrgFile::BeginWrite(JXEnvContext* ctx, JXTransState*, std::int16_t action, std::int32_t index) {
  return file_.BeginWrite(ctx, action, index);
}

JXStatus COrgFile::EndWrite(JXEnvContext* ctx, JXTransState* st, std::int16_t action, std::int32_t index) {
  std::string uniqueId;
  const JXStatus status = file_.EndWrite(ctx, action, index, uniqueId);
  // The id is handed back whatever the status says, and its length changes only when copyText
  // succeeds.
  if (!uniqueId.empty() && copyText(st->szUniqueId, uniqueId))
    st->cbUniqueId = static_cast<std::int32_t>(uniqueId.size());
  return status;
}

JXStatus COrgFile::DeleteRecord(JXEnvContext* ctx, JXTransState* st) {
  return file_.DeleteRecord(ctx, fixedText(st->szUniqueId));
}

JXStatus COrgFile::GetField(JXEnvContext* ctx, JXTransState* st, CJXField* fld) {
  std::string value;
  const JXStatus status = file_.GetField(ctx, refOf(fld), value);
  if (status != kJxOk) return status;
  return deliver(st, value);
}

JXStatus COrgFile::PutField(JXEnvContext* ctx, JXTransState* st, CJXField* fld) {
  return file_.PutField(ctx, st->sAction, refOf(fld), valueOf(st));
}

JXStatus COrgFile::CanStoreRepeat(JXEnvContext*, JXTransState* st) {
  // Without a rule the answer is kOrgRepeatFannedOut, while PutRepeat and GetRepeat then do
  // nothing and return kJxOk.
  return st->pRule ? file_.CanStoreRepeat(*st->pRule) : kOrgRepeatFannedOut;
}

JXStatus COrgFile::PutRepeat(JXEnvContext* ctx, JXTransState* st, CJXField*) {
  return st->pRule ? file_.PutRepeat(ctx, st->sAction, *st->pRule) : kJxOk;
}

JXStatus COrgFile::GetRepeat(JXEnvContext* ctx, JXTransState* st, CJXField*) {
  if (!st->pRule) return kJxOk;
  bool hasRepeat = false;
  const JXStatus status = file_.GetRepeat(ctx, *st->pRule, hasRepeat);
  // Written on a failed status too; without a rule the flag keeps its earlier value.
  st->bHasRepeat = hasRepeat ? 1 : 0;
  return status;
}

JXStatus COrgFile::GetRecordID(JXEnvContext*, JXTransState* st, CJXField*) {
  return deliver(st, file_.GetRecordID());
}

JXStatus COrgFile::SetRecordID(JXEnvContext*, JXTransState* st, CJXField*) {
  file_.SetRecordID(valueOf(st));
  return kJxOk;
}

JXStatus COrgFile::GetUniqueID(JXEnvContext*, JXTransState* st, CJXField*) {
  std::string value;
  const JXStatus status = file_.GetUniqueID(value);
  if (status != kJxOk) return status;
  return deliver(st, value);
}

JXStatus COrgFile::SetUniqueID(JXEnvContext*, JXTransState* st, CJXField*) {
  file_.SetUniqueID(valueOf(st));
  return kJxOk;
}

const char* COrgFile::ExportCoded(const char* text, char* conv) {
  // Without a conversion buffer the caller gets its own pointer back, unconverted. Otherwise the
  // result lives in conv, which must hold kConversionSize bytes, and a null text converts as an
  // empty one.
  if (!conv) return text;
  copyText({conv, static_cast<std::size_t>(kConversionSize)}, OrgFile::ExportCoded(text ? text : ""));
  return conv;
}

const char* COrgFile::ImportCoded(const char* text, char* conv) {
  if (!conv) return text;
  copyText({conv, static_cast<std::size_t>(kConversionSize)}, OrgFile::ImportCoded(text ? text : ""));
  return conv;
}

JXStatus COrgFile::AdjustOutgoingField(JXEnvContext* ctx, JXTransState*, CJXField* fld, char** value,
                                       std::int32_t* length, std::int32_t size) {
  if (!value || !*value || !length || size <= 0) return kJxOk;
  // The repeat rule and its excluded days are bytes, not text: they go out as they are.
  if (fld->kind == kJxKindRepeatBasic || fld->kind == kJxKindRepeatExclusions) return kJxOk;
  // The clamp keeps the read inside the buffer: a stated length of 5000 with size 2048 reads at
  // most 2048 bytes. The file object works on a copy, and the length is measured again afterwards
  // from what the buffer then holds.
  std::string text(*value, strnlen(*value, static_cast<std::size_t>(std::clamp(*length, 0, size))));
  file_.AdjustOutgoingField(ctx, fld->name ? fld->name : "", text);
  copyText({*value, static_cast<std::size_t>(size)}, text);
  *length = static_cast<std::int32_t>(strnlen(*value, static_cast<std::size_t>(size)));
  return kJxOk;
}

JXStatus COrgFile::ChooseSection(JXEnvContext*, JXTransState*) { return kJxOk; }

JXStatus COrgFile::AdjustIncomingField(JXEnvContext* ctx, JXTransState*, CJXField* fld, char* value,
                                       std::int32_t* length, std::int32_t size) {
  if (!value || !length || size <= 0) return kJxOk;
  // Unlike in AdjustOutgoingField, the length passed in is not read: the text runs to its first
  // NUL or to the end of the buffer.
  std::string text(value, strnlen(value, static_cast<std::size_t>(size)));
  file_.AdjustIncomingField(ctx, fld->name ? fld->name : "", text);
  copyText({value, static_cast<std::size_t>(size)}, text);
  *length = static_cast<std::int32_t>(strnlen(value, static_cast<std::size_t>(size)));
  return kJxOk;
}

}  // namespace tess::organizer

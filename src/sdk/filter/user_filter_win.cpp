// Loading stored filters from the filter file and the session's filter over the engine context.

#include "sdk/filter/user_filter.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "base/bounded_text.h"
#include "sdk/fields/field_values.h"
#include "sdk/filter/filter_binding.h"
#include "sdk/filter/filter_eval.h"
#include "sdk/filter/filter_record.h"
#include "sdk/repeat/error_log_reporter.h"
#include "sdk/repeat/map_side.h"
#include "sdk/tables/data_file.h"

namespace tess::sdk {
namespace {

// Ties the filter code to the engine context and the filter file. JXFilterInit loads the record of
// the filter id, compiles its expression 2, binds the field names and leaves a FilterState behind
// filter->compiled. JXFilterEvaluateWith reads that state for each record, so it needs a
// JXFilterInit before it, and JXFilterFree or the next JXFilterInit deletes the state.
// CJXUserFilter::Load does the file work and writes upgraded records back. The Context classes
// present the engine's field map, current record and logs through the interfaces that binding and
// judging take.
constexpr const char* kSource = "user_filter_win.cpp";
constexpr std::int16_t kNoFilterId = -1;
constexpr std::int16_t kFilterStateOff = 2;
constexpr std::int32_t kMailDateCode = 28200;
constexpr std::int32_t kMaxFilterValue = 32000;

// What the SDK keeps in the engine's filter object for the session.
struct FilterState {
  std::vector<std::string> ids;  // decimal texts
  CompiledFilter compiled;
};

// The cast holds only for the pointer that JXFilterInit puts there.
FilterState* stateOf(CJXFilter* filter) {
  return filter ? static_cast<FilterState*>(filter->compiled) : nullptr;
}

void resetFilter(CJXFilter* filter) {
  if (!filter) return;
  // The unique_ptr deletes the state on return, and clearing the pointer lets a second call find
  // nothing to delete.
  const std::unique_ptr<FilterState> owned(stateOf(filter));
  filter->compiled = nullptr;
}

bool tracing(const JXEnvContext* context) { return (context->optionFlags & kJxOptionFilterTrace) != 0; }

void trace(const JXEnvContext* context, const std::string& line) {
  if (tracing(context)) JXUTTrace0(line.c_str());
}

bool isLeadByte(unsigned char c) { return IsDBCSLeadByte(c) != FALSE; }

// The entries of one side of the run's field map.
class ContextFieldMap : public FilterFieldMap {
 public:
  ContextFieldMap(std::span<const JXFieldMapEntry> entries, std::int16_t head)
      : entries_(entries), head_(head) {}

  std::optional<MappedField> byExternalName(std::string_view externalName) override {
    for (const auto& e : entries_)
      if (equalsNoCase(fixedText(e.label), externalName)) return fieldOf(e);
    return std::nullopt;
  }

  std::vector<MappedField> entriesNamed(std::string_view fieldName) override {
    // The step count also ends a chain that loops back on itself; matches keep the chain's order.
    std::vector<MappedField> out;
    // The chain is ordered by name and part; a bad link ends it.
    for (std::int16_t i = head_, steps = 0; i >= 0 && static_cast<std::size_t>(i) < entries_.size() &&
                                            steps < static_cast<std::int16_t>(entries_.size());
         i = entries_[static_cast<std::size_t>(i)].next, ++steps)
      if (equalsNoCase(fixedText(entries_[static_cast<std::size_t>(i)].name), fieldName))
        out.push_back(fieldOf(entries_[static_cast<std::size_t>(i)]));
    return out;
  }

  const JXFieldMapEntry* byName(std::string_view fieldName) const {
    for (const auto& e : entries_)
      if (equalsNoCase(fixedText(e.name), fieldName)) return &e;
    return nullptr;
  }

  bool empty() const { return entries_.empty(); }

 private:
  static MappedField fieldOf(const JXFieldMapEntry& e) {
    return {std::string(fixedText(e.name)), e.code, e.part, static_cast<char>(e.delimiter)};
  }

  std::span<const JXFieldMapEntry> entries_;
  std::int16_t head_;
};

// The side 0 entries are the source ones. `opposite` takes the side the switch does not name.
ContextFieldMap sideOf(const JXEnvContext* context, bool opposite) {
  // With filterSide 0 the switch names the source side, so `opposite` gives the target side; any
  // other value swaps the two.
  const bool namesSource = context->filterSide == 0;
  const bool source = opposite ? !namesSource : namesSource;
  return {mapSide(context->map, source), source ? context->map.sourceHead : context->map.targetHead};
}

// The side whose fields the filter reads: in modes 10 and 30 the one opposite to the switch,
// in mode 20 the one it names.
std::optional<ContextFieldMap> readSide(const JXEnvContext* context) {
  switch (context->transferMode) {
    case kJxTransferExport10:
    case kJxTransferImport30:
      return sideOf(context, true);
    case kJxTransferExport20:
      return sideOf(context, false);
    default:
      return std::nullopt;
  }
}

bool compileFromFile(CJXFilter* filter, FilterState& state) {
  if (!filter->compilable) return false;
  std::vector<std::string> expressions;
  for (const auto& id : state.ids) {
    char* end = nullptr;
    const long number = std::strtol(id.c_str(), &end, 10);
    if (id.empty() || *end != '\0') continue;  // not a number: passed over
    CJXUserFilter stored(static_cast<std::int32_t>(number), std::string(fixedText(filter->path)));
    std::string text;
    // Asking for both is what fills expression2; the text itself is not used here. One filter that
    // fails to load fails the whole set.
    if (!stored.Load(text, true)) return false;
    expressions.push_back(stored.expression2());
  }
  // If every id was passed over, the empty text compiles to an empty list and counts as success.
  return compileFilter(combineFilterExpressions(expressions), state.compiled);
}

void traceTerms(const JXEnvContext* context, const std::vector<CJXFilterTerm>& postfix, bool withSkips) {
  for (auto it = postfix.rbegin(); it != postfix.rend(); ++it)
    trace(context, std::string(it->shownText()) + (withSkips && it->skip ? "    SKIP EVAL" : ""));
}

class ContextRecord : public FilterRecord {
 public:
  ContextRecord(JXEnvContext* context, JXFilterFieldGetter getter) : context_(context), getter_(getter) {}

  Fetched fetch(std::string_view name) override {
    std::string buffer(kMaxFilterValue, '\0');
    std::int32_t size = kMaxFilterValue;
    const std::string field(name);
    const auto status = getter_(context_, field.c_str(), buffer.data(), &size);
    // The getter's length is held within 0 to 32000, so an odd length cannot stretch the string
    // beyond the buffer.
    buffer.resize(static_cast<std::size_t>(std::clamp<std::int32_t>(size, 0, kMaxFilterValue)));
    // A truncated value is still used; any other status but kJxOk gives an empty one.
    return {status, status == kJxOk || status == kJxValueTruncated ? std::move(buffer) : std::string()};
  }

  bool isMailDateField(std::string_view name) override {
    // The side agrees with readSide for modes 10, 20 and 30; any other mode uses the side the
    // switch names.
    const bool engineMode =
        context_->transferMode == kJxTransferExport10 || context_->transferMode == kJxTransferImport30;
    const auto side = sideOf(context_, engineMode);
    const auto* entry = side.byName(name);
    return entry && entry->code == kMailDateCode;
  }

 private:
  JXEnvContext* context_;
  JXFilterFieldGetter getter_;
};

class ContextLog : public FilterLog {
 public:
  explicit ContextLog(const JXEnvContext* context) : context_(context) {}
  // The qualifier is needed because the member trace hides the free function of that name.
  void trace(std::string_view line) override { sdk::trace(context_, std::string(line)); }
  void session(std::string_view line) override {
    const HANDLE file = context_->sessionLogFile;
    if (!context_->sessionLogOn || !file || file == INVALID_HANDLE_VALUE) return;
    const std::string text = std::string(line) + "\r\n";
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  }

 private:
  const JXEnvContext* context_;
};

std::string today() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return formatString("%04d%02d%02d", now.wYear, now.wMonth, now.wDay);
}

std::string timeNow() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return formatString("%02d%02d", now.wHour, now.wMinute);
}

}  // namespace
}  // namespace tess::sdk

using namespace tess;
using namespace tess::sdk;

int CJXUserFilter::Load(std::string& out, bool both) {
  DataFile file;
  // Opened for writing as well, since an old record is written back below.
  if (DfOpen(path_.c_str(), &file, kDfReadWriteMode) != kDfOk) return 0;
  // Every return after a successful open goes through this, or the file would stay open.
  const auto close = [&file](int result) {
    DfClose(&file);
    return result;
  };
  const std::uint32_t offset = DfSlotOffset(&file, id_);
  if (offset == 0 || offset == kDfOutOfRange) return close(0);
  const std::uint32_t length = DfGetLength(&file, offset);
  if (length == 0) return close(0);
  // The extra zero byte gives the search below a NUL to stop at even when the stored block has
  // none.
  std::string block(length + 1, '\0');
  if (DfReadBlock(&file, offset, block.data(), length) != length) return close(0);

  const auto head = filterRecordHead(block);
  const bool magic = head.magic == kFilterMagic;
  // The text ends at its NUL; the head's binary bytes come before it.
  std::string record = block.substr(0, block.find('\0', magic ? kFilterHeadSize : 0));
  if (!magic || head.version != kFilterVersion403) {
    std::string step;
    auto converted = ConvertRecord(record, &step);
    if (!converted) {
      // A failure in a row step logs the step's own line before the general one; a failure of
      // ConvertRecord itself logs the general line alone.
      if (step != "Error in ConvertRecord") JXUTErrS(kSource, __LINE__, step.c_str(), 0);
      JXUTErrS(kSource, __LINE__,
               formatString("Error in ConvertRecord [%lx] [%lx]", static_cast<unsigned long>(head.magic),
                            static_cast<unsigned long>(head.version))
                   .c_str(),
               0);
      return close(0);
    }
    record = std::move(*converted);
    const std::uint32_t moved =
        DfRewriteBlock(&file, offset, record.c_str(), static_cast<std::uint32_t>(record.size() + 1));
    // A failed write is only logged: the filter still loads from the upgraded copy in memory.
    if (moved == 0 || DfSetSlot(&file, id_, moved) != kDfOk)
      JXUTErrSL(kSource, __LINE__, "Upgraded filter not written back", id_, 0);
  }

  const auto loaded = splitFilterRecord(record, both);
  if (!loaded) {
    JXUTErrSL(kSource, __LINE__, "Damaged filter record", id_, 0);
    return close(0);
  }
  // The members and `out` are set from here on only, so a failed load leaves them as they were.
  name_ = loaded->name.substr(0, kFilterNameSize);
  a_ = loaded->a;
  b_ = loaded->b;
  c_ = loaded->c;
  d_ = loaded->d;
  e_ = loaded->e;
  expression2_ = loaded->expression2;
  out = both ? loaded->storedText : loaded->expression1;
  return close(1);
}

JXStatus JXFilterInit(JXEnvContext* context) {
  if (!context) return kJxRuleFailed;
  trace(context, "Filter INITIALIZE");
  // Cleared first so that each early return below leaves the filter marked as not loaded,
  // including the one for a missing filter object, which is no error.
  context->userFilterLoaded = 0;
  auto* filter = static_cast<CJXFilter*>(context->filter);
  if (!filter) return kJxOk;

  resetFilter(filter);
  auto owned = std::make_unique<FilterState>();
  owned->ids.push_back(std::to_string(context->userFilterId));
  FilterState& state = *owned;
  // The filter object owns the state from here, even if compiling fails. `state` stays valid
  // because release only gives up ownership.
  filter->compiled = owned.release();

  if (!compileFromFile(filter, state))
    return JXUTErr(kSource, __LINE__, kJxCannotApplyFilter, kJxCannotApplyFilter);

  if (context->transferMode == kJxTransferExport10) {
    context->optionFlags &= ~kJxOptionFilterSetUp;
    auto other = sideOf(context, true);
    if (mentionsConfidentialField(state.compiled, other)) context->optionFlags |= kJxOptionFilterSetUp;
  }

  // Without map entries there is nothing to bind to, and the filter still counts as loaded.
  const bool hasMap = context->map.sourceCount > 0 || context->map.targetCount > 0;
  if (context->transferMode >= kJxTransferExport10 && hasMap) {
    auto side = readSide(context);
    if (!side) {
      JXUTErrS(kSource, __LINE__, "Invalid PHASE for this operation", kJxFilterFailure);
      return kJxRuleFailed;
    }
    if (!bindFilter(state.compiled, *side, context->filterBindingKind == kPriorityFilterApplication,
                    errorLog(), isLeadByte))
      return kJxRuleFailed;
  }

  context->userFilterLoaded = 1;
  trace(context, formatString("Filter has been LOADED: ID: %d", context->userFilterId));
  traceTerms(context, state.compiled.postfix, false);
  return kJxOk;
}

void JXFilterFree(JXEnvContext* context) {
  if (!context) return;
  resetFilter(static_cast<CJXFilter*>(context->filter));
  context->userFilterLoaded = 0;
}

JXStatus JXFilterEvaluateWith(JXEnvContext* context, JXFilterFieldGetter getter) {
  if (!context || !getter) return kJxRuleFailed;
  trace(context, formatString("Filter EVALUATE: ID: %d", context->userFilterId));
  // Reset before the early returns so that the previous record's verdict is not taken for this
  // one's.
  context->filterRejected = 0;
  // Without a filter id, or with the filter off, the record passes.
  if (context->userFilterId == kNoFilterId || context->userFilterState == kFilterStateOff) return kJxOk;
  FilterState* state = stateOf(static_cast<CJXFilter*>(context->filter));
  if (!state) {
    JXUTErrS(kSource, __LINE__, "No filter object", kJxFilterFailure);
    return kJxRuleFailed;
  }

  ContextLog log(context);
  // This line depends on the session log switch alone, while env.log below is set only when
  // tracing is on.
  log.session(formatString("Filter EVALUATE: %s", state->compiled.readable.c_str()));
  ContextRecord record(context, getter);
  FilterEnvironment env;
  // Taken once per record, so all terms of one judgement see the same TODAY and NOW.
  env.clock = {today(), timeNow()};
  env.log = tracing(context) ? &log : nullptr;
  env.reporter = errorLog();
  env.isLeadByte = isLeadByte;
  bool rejected = false;
  const auto status = judgeRecord(state->compiled, record, env, rejected);
  // On failure the rejection flag stays 0.
  if (status != kJxOk) return status;
  context->filterRejected = rejected ? 1 : 0;
  return kJxOk;
}

JXStatus JXFilterEvaluate(JXEnvContext* context) { return JXFilterEvaluateWith(context, JXFldGetForFilters); }

int JXFldExtName(JXEnvContext* context, const char* fieldName, char* out, int size) {
  if (!context || !fieldName || !out || size <= 0) return -1;
  // Here a nonzero switch names the source side, the reverse of filterSide in sideOf.
  const bool source = context->fieldListSide != 0;
  for (const auto& entry : mapSide(context->map, source)) {
    if (!equalsNoCase(fixedText(entry.name), fieldName)) continue;
    // The first entry with the name decides: a later one of the same name is not tried, and `out`
    // is left untouched.
    if (entry.mapped == -1 || entry.mapped == kJxNotToBeMapped) return -1;
    copyText({out, static_cast<std::size_t>(size)}, fixedText(entry.label));
    return 0;
  }
  return -1;
}

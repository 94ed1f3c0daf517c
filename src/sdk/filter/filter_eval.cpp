// The operand classes, conditions, AND and OR, and the judging of one record.

#include "sdk/filter/filter_eval.h"

#include <cmath>

#include "base/bounded_text.h"
#include "base/calendar.h"
#include "sdk/repeat/occurrence_list.h"
#include "sdk/repeat/rule_report.h"
#include "sdk/repeat/rule_writing.h"

namespace tess::sdk {
namespace {

// Decides whether a record passes a compiled filter. judgeRecord first loads the record's values
// into the field operands, then evaluatePostfix runs the terms over a stack, handing AND and OR to
// FiltEvalLogical and the other operators to FiltEvalCondition. Each operator takes two operands
// and pushes one result term, which later operators read like any other operand. An empty optional
// means that the operands do not fit or have no result; it becomes -1 in evaluatePostfix and a
// failed status in judgeRecord. The filter is changed while judging, as its terms hold the current
// record's values.
enum class OperandClass { kText, kDate, kTime, kNumber, kBoolean };

constexpr int kSecondsPerMinute = 60;
constexpr int kMinutesPerHour = 60;

// Relies on the numeric order of the term types: the types between a date field and a date, or a
// time field and a time, belong to the same class.
std::optional<OperandClass> classOfOne(std::int32_t type) {
  if (type >= kTermDateField && type <= kTermDate) return OperandClass::kDate;
  if (type >= kTermTimeField && type <= kTermTime) return OperandClass::kTime;
  if (type == kTermText) return OperandClass::kText;
  if (type == kTermBooleanField || type == kTermBoolean) return OperandClass::kBoolean;
  if (type == kTermNumber) return OperandClass::kNumber;
  return std::nullopt;
}

bool in(std::int32_t type, std::int32_t low, std::int32_t high) { return type >= low && type <= high; }

// An empty argument takes the class of the other side. A bare count on the left has no class.
std::optional<OperandClass> classOf(const CJXFilterTerm& left, const CJXFilterTerm& right,
                                    const FilterEnvironment& env) {
  auto l = left.type, r = right.type;
  if (l == kTermEmptyArgument && r == kTermEmptyArgument) {
    if (env.log) env.log->trace("ERROR filter condition - both ARGS are EMPTYARG");
    return std::nullopt;
  }
  // After these two lines an empty argument has the other side's type, so an empty argument
  // against a text is compared as text.
  if (l == kTermEmptyArgument) l = r;
  if (r == kTermEmptyArgument) r = l;
  // The left side must be a date itself, while the right may be any type in the range. That admits
  // a date plus a count of days but not a count plus a date.
  if ((l == kTermDateField || l == kTermDate) && in(r, kTermDateField, kTermDate)) return OperandClass::kDate;
  if ((l == kTermTimeField || l == kTermTime) && in(r, kTermTimeField, kTermTime)) return OperandClass::kTime;
  if (l == kTermText && r == kTermText) return OperandClass::kText;
  if (in(l, kTermBooleanField, kTermBoolean) && in(r, kTermBooleanField, kTermBoolean))
    return OperandClass::kBoolean;
  if (l == kTermNumber && r == kTermNumber) return OperandClass::kNumber;
  return std::nullopt;
}

CJXFilterTerm resultTerm(TermType type, std::string text) {
  CJXFilterTerm t;
  t.type = type;
  t.text = std::move(text);
  t.result = true;
  return t;
}

// The words are read back through termNumber, both by FiltEvalLogical and for the final verdict.
CJXFilterTerm booleanResult(bool value) { return resultTerm(kTermBooleanField, value ? "TRUE" : "FALSE"); }

// Without surrounding single quotes (only when more than the quotes), upper-cased, the bytes of
// double-byte characters unchanged.
std::string comparable(std::string text, const FilterEnvironment& env) {
  if (text.size() > 2 && text.front() == '\'' && text.back() == '\'') text = text.substr(1, text.size() - 2);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (env.isLeadByte && env.isLeadByte(c)) {
      // Together with the loop's own step this passes over the trail byte, which may have the
      // value of a lower-case letter and must not be changed.
      ++i;
      continue;
    }
    // Only a to z are raised; other letters are compared by their bytes, so their case counts.
    if (c >= 'a' && c <= 'z') text[i] = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// `order` is negative, zero or positive, as a string comparison gives it; only its sign matters.
std::optional<bool> compare(std::int32_t op, int order) {
  switch (op) {
    case kOpEq:
      return order == 0;
    case kOpLe:
      return order <= 0;
    case kOpGe:
      return order >= 0;
    case kOpNe:
      return order != 0;
    case kOpLt:
      return order < 0;
    case kOpGt:
      return order > 0;
    default:
      return std::nullopt;
  }
}

std::optional<float> combine(std::int32_t op, float a, float b) {
  switch (op) {
    case kOpAdd:
      return a + b;
    case kOpSubtract:
      return a - b;
    case kOpMultiply:
      return a * b;
    case kOpDivide:
      // Division by zero has no result, which makes the whole filter fail for the record instead
      // of rejecting it.
      if (b == 0) return std::nullopt;
      return a / b;
    default:
      return std::nullopt;
  }
}

// Accepts nothing but digits, so a sign or a space gives no value. The callers pass at most four
// characters, which keeps the int from overflowing.
std::optional<int> digits(std::string_view text) {
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return text.empty() ? std::nullopt : std::optional<int>(value);
}

// A YYYYMMDD text as a day number.
std::optional<std::int32_t> dayOfText(std::string_view text) {
  // Only the first eight characters count; a time after the date is ignored.
  if (text.size() < 8) return std::nullopt;
  const auto y = digits(text.substr(0, 4)), m = digits(text.substr(4, 2)), d = digits(text.substr(6, 2));
  if (!y || !m || !d) return std::nullopt;
  return dayNumber(Date{*y, *m, *d});
}

std::optional<CJXFilterTerm> dateArithmetic(std::int32_t op, const std::string& date, float days) {
  const auto start = dayOfText(date);
  if (!start) return std::nullopt;
  const auto value = combine(op, static_cast<float>(*start), days);
  // Checked before the conversion below, because converting a float that is not finite or lies
  // outside the int range is undefined. Up to 1e7 a float also holds each whole day number
  // exactly.
  if (!value || !std::isfinite(*value) || *value < 0 || *value > 1e7f) return std::nullopt;
  const auto result = dateFromDayNumber(static_cast<std::int32_t>(*value));
  if (!result) return std::nullopt;
  // Going through day numbers handles month ends and leap years: "20240228" plus 2 gives
  // "20240301".
  return resultTerm(kTermDateField, formatString("%04d%02d%02d", result->year, result->month, result->day));
}

std::optional<CJXFilterTerm> timeArithmetic(std::int32_t op, const std::string& time, float minutes) {
  if (time.size() < 4) return std::nullopt;
  const auto h = digits(std::string_view(time).substr(0, 2)), m = digits(std::string_view(time).substr(2, 2));
  if (!h || !m || *h > 23 || *m > 59) return std::nullopt;
  const auto seconds = static_cast<float>((*h * kMinutesPerHour + *m) * kSecondsPerMinute);
  const auto value = combine(op, seconds, minutes * kSecondsPerMinute);
  // A time that leaves the day has no result.
  if (!value || !std::isfinite(*value) || *value < 0 || *value >= kSecondsPerDay) return std::nullopt;
  // "0930" plus 45 is 34200 + 2700 = 36900 seconds, so total is 615 minutes and the text "1015".
  // "2330" plus 45 runs past midnight and was turned away above.
  const int total = static_cast<int>(*value) / kSecondsPerMinute;
  return resultTerm(kTermTimeField,
                    formatString("%02d%02d", total / kMinutesPerHour, total % kMinutesPerHour));
}

std::optional<CJXFilterTerm> arithmetic(const CJXFilterTerm& op, const CJXFilterTerm& left,
                                        const CJXFilterTerm& right, OperandClass cls,
                                        const FilterEnvironment& env) {
  // For dates and times the left side is used as text and the right as a count of days or minutes;
  // for numbers both sides are read as numbers.
  const auto l = termText(left, env.clock);
  const auto r = static_cast<float>(termNumber(right, env.clock));
  switch (cls) {
    case OperandClass::kDate:
      return dateArithmetic(op.op, l, r);
    case OperandClass::kTime:
      return timeArithmetic(op.op, l, r);
    case OperandClass::kNumber: {
      const auto value = combine(op.op, static_cast<float>(termNumber(left, env.clock)), r);
      if (!value || !std::isfinite(*value)) return std::nullopt;
      // The result is kept as text with six decimals, so 1 divided by 3 goes on as 0.333333.
      return resultTerm(kTermNumber, formatString("%f", static_cast<double>(*value)));
    }
    default:
      return std::nullopt;
  }
}

std::optional<CJXFilterTerm> textOperator(const CJXFilterTerm& op, const CJXFilterTerm& left,
                                          const CJXFilterTerm& right, const FilterEnvironment& env) {
  const auto l = comparable(termText(left, env.clock), env);
  const auto r = comparable(termText(right, env.clock), env);
  switch (op.op) {
    case kOpStartsWith:
      // A left text shorter than the right one does not match. An empty right text matches
      // everything here and in the contains test.
      return booleanResult(l.compare(0, r.size(), r) == 0);
    case kOpContains:
      return booleanResult(l.find(r) != std::string::npos);
    case kOpDoesNotContain:
      return booleanResult(l.find(r) == std::string::npos);
    case kOpIsEmpty:
      // The right operand plays no part in the two emptiness tests, but it must be in the list,
      // since evaluatePostfix takes two operands for each operator.
      return booleanResult(l.empty());
    case kOpIsNotEmpty:
      return booleanResult(!l.empty());
    default:
      return std::nullopt;
  }
}

std::optional<CJXFilterTerm> repeatsOn(const CJXFilterTerm& left, const CJXFilterTerm& right,
                                       const FilterEnvironment& env) {
  const auto ruleBytes = termText(left, env.clock);
  const auto day = dayOfText(termText(right, env.clock));
  // The day is checked before the rule, so an unreadable date fails the filter even when the rule
  // is empty. With a valid date, an empty rule simply does not cover the day.
  if (!day) return std::nullopt;
  if (ruleBytes.empty()) return booleanResult(false);
  Recurrence rule =
      decodeRepeatRule({reinterpret_cast<const std::uint8_t*>(ruleBytes.data()), ruleBytes.size()});
  // Excluded days lie in a field of their own and are fetched only when the rule counts some and a
  // record is set, which judgeRecord takes care of.
  if (rule.exclusionCount > 0 && env.record) {
    const auto excluded = env.record->fetch(kRepeatExclusionsField);
    if (excluded.status == kJxOk || excluded.status == kJxValueTruncated)
      decodeExclusions({reinterpret_cast<const std::uint8_t*>(excluded.value.data()), excluded.value.size()},
                       rule.exclusionCount, rule.exclusions);
  }
  const auto covered = occursOn(rule, *day);
  if (!covered) return std::nullopt;
  return booleanResult(*covered);
}

}  // namespace

std::optional<CJXFilterTerm> FiltEvalCondition(const CJXFilterTerm& op, const CJXFilterTerm& left,
                                               const CJXFilterTerm& right, const FilterEnvironment& env) {
  const auto cls = classOf(left, right, env);
  // Comes before the skip test, so operands whose types do not fit fail the filter even when one
  // of them is skipped.
  if (!cls) return std::nullopt;
  // A comparison with a skipped operand counts as TRUE: in "[A] = 5 AND [B] = 1" with A skipped, B
  // alone decides.
  if (left.skip || right.skip || op.skip) return booleanResult(true);

  switch (op.type) {
    case kTermCompare:
    case kTermCompareDateArithmetic:
    case kTermCompareTimeArithmetic: {
      // Booleans have their own equality operator below; ordering them has no meaning here.
      if (*cls == OperandClass::kBoolean) return std::nullopt;
      int order = 0;
      if (*cls == OperandClass::kNumber) {
        // Both sides are narrowed to float before comparing, so 16777216 and 16777217 count as
        // equal.
        const auto l = static_cast<float>(termNumber(left, env.clock));
        const auto r = static_cast<float>(termNumber(right, env.clock));
        order = l < r ? -1 : (l > r ? 1 : 0);
      } else {
        // Dates and times are compared as text too. This gives the right order because their
        // digits run from the largest unit to the smallest at fixed width: "20231231" sorts before
        // "20240101".
        order =
            comparable(termText(left, env.clock), env).compare(comparable(termText(right, env.clock), env));
      }
      const auto verdict = compare(op.op, order);
      if (!verdict) return std::nullopt;
      return booleanResult(*verdict);
    }
    case kTermTextOperator:
      if (*cls != OperandClass::kText) return std::nullopt;
      return textOperator(op, left, right, env);
    case kTermArithmetic:
      return arithmetic(op, left, right, *cls, env);
    case kTermBooleanEquals:
      if (*cls != OperandClass::kBoolean) return std::nullopt;
      return booleanResult(termNumber(left, env.clock) == termNumber(right, env.clock));
    case kTermRepeatsOn:
      return repeatsOn(left, right, env);
    default:
      return std::nullopt;
  }
}

std::optional<CJXFilterTerm> FiltEvalLogical(const CJXFilterTerm& op, const CJXFilterTerm& left,
                                             const CJXFilterTerm& right, const FilterEnvironment& env) {
  // Both sides were already evaluated when this is called, so there is no short cut: a side that
  // cannot be evaluated fails the filter even if the other would settle it.
  if (classOfOne(left.type) != OperandClass::kBoolean || classOfOne(right.type) != OperandClass::kBoolean)
    return std::nullopt;
  const bool l = termNumber(left, env.clock) != 0, r = termNumber(right, env.clock) != 0;
  if (op.type == kTermAnd) return booleanResult(l && r);
  if (op.type == kTermOr) return booleanResult(l || r);
  return std::nullopt;
}

int evaluatePostfix(const std::vector<CJXFilterTerm>& postfix, const FilterEnvironment& env) {
  // An empty filter lets the record through.
  if (postfix.empty()) return 1;
  std::vector<CJXFilterTerm> stack;
  for (const auto& term : postfix) {
    if (term.isOperand()) {
      stack.push_back(term);
      continue;
    }
    const bool logical = term.type == kTermAnd || term.type == kTermOr;
    if (!logical && !term.isOperator()) return -1;
    if (stack.size() < 2) return -1;
    // The right operand was pushed last and comes off first; swapping the two would turn 5 < 7
    // into 7 < 5 and reverse subtraction.
    const CJXFilterTerm right = std::move(stack.back());
    stack.pop_back();
    const CJXFilterTerm left = std::move(stack.back());
    stack.pop_back();
    auto result =
        logical ? FiltEvalLogical(term, left, right, env) : FiltEvalCondition(term, left, right, env);
    if (!result) return -1;
    stack.push_back(std::move(*result));
  }
  // Anything but one remaining term means that operands and operators do not balance.
  if (stack.size() != 1) return -1;
  return termNumber(stack.front(), env.clock) != 0 ? 1 : 0;
}

namespace {

constexpr const char* kSource = "filter_eval.cpp";

// The part of a field made of parts that the operand stands for: the first separator ends part
// 0, the next part 1, and so on. A part beyond those present is empty.
std::string partOf(const std::string& value, const TermPart& part) {
  // For "Main St;Springfield;12345" with ';' as each separator, part 1 starts at 8, after the
  // first separator, and ends at 19, giving "Springfield". A part whose own separator is not found
  // runs to the end of the value.
  std::size_t start = 0;
  for (int i = 0; i < part.index; ++i) {
    if (static_cast<std::size_t>(i) >= part.separators.size()) return {};
    const auto at = value.find(part.separators[static_cast<std::size_t>(i)], start);
    if (at == std::string::npos) return {};
    start = at + 1;
  }
  const auto index = static_cast<std::size_t>(part.index);
  const auto end =
      index < part.separators.size() ? value.find(part.separators[index], start) : std::string::npos;
  return value.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

JXStatus fetchValues(CompiledFilter& filter, FilterRecord& record, const FilterEnvironment& env) {
  for (auto& term : filter.postfix) {
    // The same filter serves one record after another, so what the previous record left must be
    // cleared first.
    term.skip = false;
    term.value.reset();
    if (!term.isField()) continue;
    const std::string name(term.fieldName());
    auto fetched = record.fetch(name);
    switch (fetched.status) {
      case kJxValueTruncated:
        if (env.log)
          env.log->trace(
              formatString("Field [%s] truncated in JXFldGetForFilters - continue as if OK", name.c_str()));
        [[fallthrough]];
      case kJxOk:
        break;
      case kJxNoData:
        // No data is judged as an empty value, so a test for emptiness still works; a mail date
        // field is skipped instead.
        fetched.value.clear();
        term.skip = record.isMailDateField(name);
        break;
      case kJxFieldNotMapped:
        // An unmapped field does not fail the record; the mark makes FiltEvalCondition pass over
        // the test.
        term.skip = true;
        break;
      default:
        reportFailure(env.reporter, kSource, __LINE__, kJxFilterFailure, "JXFldGetForFilters " + name);
        return kJxRuleFailed;
    }
    term.value = term.part.isPart ? partOf(fetched.value, term.part) : std::move(fetched.value);
  }
  return kJxOk;
}

}  // namespace

JXStatus judgeRecord(CompiledFilter& filter, FilterRecord& record, const FilterEnvironment& env,
                     bool& rejected) {
  // Set first, so after a failure it is false as well; the caller must look at the status before
  // relying on it.
  rejected = false;
  if (const auto status = fetchValues(filter, record, env); status != kJxOk) return status;
  if (env.log) {
    env.log->trace("Evaluation Stack for Filter:");
    for (auto it = filter.postfix.rbegin(); it != filter.postfix.rend(); ++it)
      env.log->trace(std::string(it->shownText()) + (it->skip ? "    SKIP EVAL" : ""));
  }
  // The environment is const, so a copy carries the record to repeatsOn for its excluded days.
  FilterEnvironment withRecord = env;
  withRecord.record = &record;
  const int verdict = evaluatePostfix(filter.postfix, withRecord);
  // Kept apart from a verdict of 0: a filter that cannot be evaluated is reported as an error, not
  // counted as a rejected record.
  if (verdict < 0) {
    reportFailure(env.reporter, kSource, __LINE__, kJxFilterFailure, "filter cannot be evaluated");
    return kJxRuleFailed;
  }
  if (env.log)
    env.log->trace(verdict ? "Filter evaluated to TRUE - record NOT FILTERED"
                           : "Filter evaluated to FALSE - record FILTERED");
  rejected = verdict == 0;
  return kJxOk;
}

}  // namespace tess::sdk

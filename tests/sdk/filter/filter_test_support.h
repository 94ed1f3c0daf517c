// Token texts and a record of field values for the filter tests.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "sdk/filter/filter_eval.h"
#include "sdk/repeat/repeat_test_support.h"

namespace tess::sdk::testing {

// A condition token: its three type codes and the text "[field] WORD value".
inline std::string condition(int left, int op, int right, const std::string& text) {
  // Braces make a string of these four characters. The codes are raw bytes ahead of the readable
  // text, and ';' ends the token.
  return std::string{char(kTermCondition), char(left), char(op), char(right)} + text + ";";
}
// Operators and parentheses carry no text: one code byte and the closing ';'.
inline std::string token(int type) { return std::string{char(type)} + ";"; }

inline std::string textIs(const std::string& field, const std::string& value) {
  // The value goes in without quotes, compared as text.
  return condition(kTermText, kTermCompare, kTermText, "[" + field + "] EQ " + value);
}

class FakeRecord : public FilterRecord {
 public:
  std::map<std::string, std::string> values;
  std::map<std::string, JXStatus> failures;
  std::set<std::string> mailDates;

  Fetched fetch(std::string_view name) override {
    const std::string key(name);
    // A failure set for a field wins over a value set for it, and the value is withheld, so a test
    // can have both and still see an empty one. A field with neither answers kJxNoData.
    if (failures.count(key)) return {failures[key], {}};
    if (!values.count(key)) return {kJxNoData, {}};
    return {kJxOk, values[key]};
  }
  bool isMailDateField(std::string_view name) override { return mailDates.count(std::string(name)) > 0; }
};

class RecordingLog : public FilterLog {
 public:
  // The two channels are kept apart, so a test can compare the exact trace lines without session
  // messages among them.
  std::vector<std::string> traces, sessions;
  void trace(std::string_view line) override { traces.emplace_back(line); }
  void session(std::string_view line) override { sessions.emplace_back(line); }
};

inline std::vector<std::string> texts(const std::vector<CJXFilterTerm>& terms) {
  std::vector<std::string> out;
  out.reserve(terms.size());
  for (const auto& t : terms) out.push_back(t.text);
  return out;
}

}  // namespace tess::sdk::testing

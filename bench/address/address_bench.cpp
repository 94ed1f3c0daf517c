// Address conversion must stay linear in the length of its text, including texts that start
// many patterns without completing one. Each figure is the time for a text four times as long
// divided by the time for the shorter one: 4 when linear, 16 when quadratic.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "notes/address/address_quoting.h"
#include "notes/address/address_scanners.h"
#include "notes/address/recipients.h"

namespace {

using namespace tess::notes;

const CodePage kPage;

double seconds(const std::function<void()>& work) {
  double best = 1e9;
  for (int round = 0; round < 3; ++round) {
    const auto start = std::chrono::steady_clock::now();
    work();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

std::string repeated(std::string_view unit, std::size_t length) {
  std::string text;
  while (text.size() < length) text += unit;
  return text;
}

// Prints one figure; false when it misses its limit.
bool figure(const char* name, const std::function<void(const std::string&)>& work, std::string_view unit) {
  constexpr double kLimit = 8;
  constexpr std::size_t kKiB = 1024;
  const std::string shorter = repeated(unit, 32 * kKiB);
  const std::string longer = repeated(unit, 128 * kKiB);
  const double ratio = seconds([&] { work(longer); }) / seconds([&] { work(shorter); });
  std::printf("%s %.2f %.0f\n", name, ratio, kLimit);
  return ratio <= kLimit;
}

}  // namespace

int main() {
  const std::string comma[] = {","};
  const auto convert = [&](const std::string& text) {
    std::string copy = text;
    ConvertNameList(kPage, comma, copy, false);
  };
  const auto parse = [](const std::string& text) {
    CRecipList list;
    list.Add(kPage, text);
  };
  const auto quote = [](const std::string& text) {
    PackedString packed = Pack(kPage, text);
    QuoteAddressPhrase(kAddrSmtp, packed);
  };
  bool ok = true;
  ok &= figure("convert_list", convert, "Ann Lee <alee@host>, ");
  ok &= figure("convert_unbroken_run", convert, "a");
  ok &= figure("convert_quote_marks", convert, "\"");
  ok &= figure("parse_unbroken_run", parse, "a");
  ok &= figure("quote_quote_marks", quote, "a\"");
  return ok ? 0 : 1;
}

// The passes of the automatic field mapping.
#include "sdk/tables/auto_mapper.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "base/bounded_text.h"
#include "contracts/jx_status.h"

namespace tess::sdk {
namespace {

constexpr char kSource[] = "jxdf";
constexpr std::size_t kLeadingBytes = 240;
constexpr std::int16_t kUnpaired = -1;
constexpr std::int16_t kKindHead = 1;
constexpr std::int16_t kKindMember = 2;
constexpr std::uint32_t kHeadMappedWhole = 0x80;

// The three "Description" codes after which code matching passes over the rest of a group.
constexpr std::array<std::int32_t, 3> kDescriptionCodes = {17230, 19200, 25050};

struct CrossPair {
  std::int16_t sectionType;  // -1 any
  std::int16_t applicationA;
  std::int32_t codeA;
  std::int16_t applicationB;
  std::int32_t codeB;
};
constexpr CrossPair kCrossPairs[] = {
    {0, 104, 17525, 108, 17490},
    {0, 69, 17525, 108, 17490},
};

using Fields = std::vector<JXFieldDesc>;

bool isInternal(const JXFieldDesc& f) {
  return (f.flags & kJxFieldInternal) && !(f.flags & kJxFieldAlwaysPaired);
}
bool isPaired(const JXFieldDesc& f) { return f.mapped != kUnpaired; }
bool isHead(const JXFieldDesc& f) { return f.part == kKindHead; }
bool isPlaceholderCode(std::int32_t code) {
  return code == 0 || code == kCodeApplicationSpecific || code == kCodeFreeField;
}

int findByCode(const Fields& list, std::int32_t code) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].code == code) return static_cast<int>(i);
  return -1;
}
bool hasCode(const Fields& list, std::int32_t code) { return findByCode(list, code) >= 0; }

void link(Fields& first, int i, Fields& second, int j) {
  first[i].mapped = static_cast<std::int16_t>(j);
  second[j].mapped = static_cast<std::int16_t>(i);
}

// Unpairs list[i], and its partner when the partner lies inside `other`.
void unpair(Fields& list, int i, Fields& other) {
  const int partner = list[i].mapped;
  if (partner >= 0 && static_cast<std::size_t>(partner) < other.size()) other[partner].mapped = kUnpaired;
  list[i].mapped = kUnpaired;
}

int pair(Fields& first, int i, Fields& second, std::int32_t code) {
  if (i < 0 || isPaired(first[i])) return -1;
  const int j = findByCode(second, code);
  if (j < 0 || isPaired(second[j])) return -1;
  link(first, i, second, j);
  return 0;
}

int pairByCode(Fields& first, std::int32_t codeA, Fields& second, std::int32_t codeB) {
  const int i = findByCode(first, codeA);
  return i < 0 ? -1 : pair(first, i, second, codeB);
}

int firstFreeField(const Fields& list) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].code == kCodeFreeField && !isPaired(list[i])) return static_cast<int>(i);
  return -1;
}

int groupHeadBefore(const Fields& list, int i) {
  for (int k = i - 1; k >= 0; --k)
    if (isHead(list[k])) return k;
  return -1;
}

int groupEnd(const Fields& list, int i) {
  for (std::size_t k = static_cast<std::size_t>(i) + 1; k < list.size(); ++k)
    if (isHead(list[k])) return static_cast<int>(k) - 1;
  return i;
}

// Pairs every field of `first` with one of `codes` by its own code.
void sameCode(Fields& first, Fields& second, std::initializer_list<std::int32_t> codes) {
  for (std::size_t i = 0; i < first.size(); ++i)
    if (!isPaired(first[i]) && std::find(codes.begin(), codes.end(), first[i].code) != codes.end())
      pair(first, static_cast<int>(i), second, first[i].code);
}

std::string labelOf(const JXFieldDesc& f) { return std::string(fixedText({f.label, sizeof f.label})); }

}  // namespace

FieldList FieldList::fromBlock(std::span<const std::uint8_t> block) {
  FieldList list;
  list.head = readFieldListHead(block);
  const std::size_t available =
      block.size() < kFieldListHeadSize ? 0 : (block.size() - kFieldListHeadSize) / sizeof(JXFieldDesc);
  const std::size_t count = std::min<std::size_t>(std::max<std::int16_t>(list.head.count, 0), available);
  for (std::size_t i = 0; i < count; ++i) list.fields.push_back(readFieldDesc(block, i));
  list.leading.assign(block.begin(), block.begin() + std::min(block.size(), kLeadingBytes));
  return list;
}

int FieldAutoMapper::Init(int sectionType) {
  catalogue_ = fieldCatalogue(sectionType);
  lastRow_ = -1;
  sectionType_ = catalogue_.empty() ? -1 : sectionType;
  return catalogue_.empty() ? -1 : 0;
}

int FieldAutoMapper::findCatalogueRow(std::int32_t code) {
  const auto found =
      std::lower_bound(catalogue_.begin(), catalogue_.end(), code,
                       [](const FieldCatalogueRow& row, std::int32_t c) { return row.code < c; });
  if (found == catalogue_.end() || found->code != code) {
    JXUTErrSL(kSource, __LINE__, "Field code not in the catalogue", code, -1);
    return -1;
  }
  lastRow_ = static_cast<int>(found - catalogue_.begin());
  return lastRow_;
}

std::int32_t FieldAutoMapper::matchFlagsOf(std::int32_t code) {
  const int row = findCatalogueRow(code);
  return row < 0 ? 0 : catalogue_[row].matchFlags;
}

int FieldAutoMapper::AutoMap(FieldList& first, FieldList& second) {
  if (first.head.sectionType != second.head.sectionType)
    return JXUTErrS(kSource, __LINE__, "Field list section types do not match", -1);
  if (Init(first.head.sectionType) != 0) return JXUTErrS(kSource, __LINE__, "Invalid section type", -1);
  if (const int failed = sectionPass(first, second); failed != 0)
    return JXUTErrSL(kSource, __LINE__, "Section pass failed", failed, failed);
  codeMatching(first, second);
  freeFields(first, second);
  freeFields(second, first);
  freeFieldHeads(first, second);
  crossApplicationPairs(first, second);
  groups(first, second);
  return 0;
}

void FieldAutoMapper::codeMatching(FieldList& first, FieldList& second) {
  const bool same = first.leading.size() == kLeadingBytes && first.leading == second.leading;
  bool skip = true;
  Fields& a = first.fields;
  Fields& b = second.fields;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const JXFieldDesc& f = a[i];
    if (isInternal(f)) continue;
    if (std::find(kDescriptionCodes.begin(), kDescriptionCodes.end(), f.code) != kDescriptionCodes.end()) {
      if (isPaired(f)) {
        skip = true;
        continue;
      }
      skip = false;
    } else if (isHead(f)) {
      skip = false;
    } else if (skip) {
      continue;
    }
    if (isPaired(f)) continue;
    if (isPlaceholderCode(f.code)) {
      if (same && i < b.size() && !isPaired(b[i])) link(a, static_cast<int>(i), b, static_cast<int>(i));
    } else {
      pair(a, static_cast<int>(i), b, f.code);
    }
  }
}

void FieldAutoMapper::freeFields(FieldList& from, FieldList& to) {
  Fields& x = from.fields;
  Fields& y = to.fields;
  for (std::size_t i = 0; i < x.size(); ++i) {
    const JXFieldDesc& f = x[i];
    if (isPaired(f) || isInternal(f) || isPlaceholderCode(f.code) ||
        !(matchFlagsOf(f.code) & kMatchFreeField))
      continue;
    const int b = firstFreeField(y);
    if (b < 0) continue;
    if (!isHead(y[b])) {
      const int h = groupHeadBefore(y, b);
      if (h < 0) continue;
      if (isPaired(y[h])) {
        const int e = groupEnd(y, b);
        // The group's last field takes the head's partner; when that is the free field itself,
        // the head keeps its partner and this field stays unpaired.
        if (isPaired(y[e]) || e == b) continue;
        const int partner = y[h].mapped;
        y[h].mapped = kUnpaired;
        y[e].mapped = static_cast<std::int16_t>(partner);
        if (partner >= 0 && static_cast<std::size_t>(partner) < x.size())
          x[partner].mapped = static_cast<std::int16_t>(e);
      }
    }
    link(x, static_cast<int>(i), y, b);
  }
}

void FieldAutoMapper::freeFieldHeads(FieldList& first, FieldList& second) {
  Fields& a = first.fields;
  Fields& b = second.fields;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].code != kCodeFreeField || isPaired(a[i])) continue;
    const int free = firstFreeField(b);
    if (free < 0) return;
    if (isHead(a[i]) && isHead(b[free])) link(a, static_cast<int>(i), b, free);
  }
}

void FieldAutoMapper::crossApplicationPairs(FieldList& first, FieldList& second) {
  for (const auto& row : kCrossPairs) {
    if (row.sectionType != first.head.sectionType && row.sectionType != -1) continue;
    if (first.head.application == row.applicationA && second.head.application == row.applicationB)
      pairByCode(first.fields, row.codeA, second.fields, row.codeB);
    else if (first.head.application == row.applicationB && second.head.application == row.applicationA)
      pairByCode(first.fields, row.codeB, second.fields, row.codeA);
  }
}

namespace {

// Unpairs the head of every group that has a paired member.
void undoSplitGroups(Fields& list, Fields& other) {
  const auto firstHead = std::find_if(list.begin(), list.end(), isHead);
  if (firstHead == list.end()) return;
  std::size_t start = 0;
  while (start < list.size()) {
    std::size_t end = start + 1;
    while (end < list.size() && !isHead(list[end])) ++end;
    bool memberPaired = false;
    for (std::size_t k = start + 1; k < end; ++k) memberPaired |= isPaired(list[k]);
    if (memberPaired && isPaired(list[start])) unpair(list, static_cast<int>(start), other);
    start = end;
  }
}

std::size_t groupLimit(const Fields& list, std::size_t head) {
  std::size_t end = head + 1;
  while (end < list.size() && !isHead(list[end])) ++end;
  return end;
}

}  // namespace

void FieldAutoMapper::groups(FieldList& first, FieldList& second) {
  Fields& a = first.fields;
  Fields& b = second.fields;
  undoSplitGroups(a, b);
  undoSplitGroups(b, a);
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!isHead(a[i]) || isPaired(a[i]) || !(a[i].flags & kHeadMappedWhole)) continue;
    const std::size_t m = i + 1;
    if (m >= a.size() || a[m].part != kKindMember || a[m].mapped < 0) continue;
    const std::size_t j = static_cast<std::size_t>(a[m].mapped);
    if (j >= b.size() || j == 0 || b[j].part != kKindMember || b[j].mapped != static_cast<std::int16_t>(m))
      continue;
    const std::size_t otherHead = j - 1;
    if (!(b[otherHead].flags & kHeadMappedWhole) || isPaired(b[otherHead])) continue;
    const std::size_t endA = groupLimit(a, i), endB = groupLimit(b, otherHead);
    bool inStep = true;
    std::size_t p = m + 1, q = j + 1;
    for (; p < endA && q < endB; ++p, ++q)
      if (a[p].mapped != static_cast<std::int16_t>(q) || b[q].mapped != static_cast<std::int16_t>(p))
        inStep = false;
    if (!inStep) continue;
    for (; p < endA; ++p) unpair(a, static_cast<int>(p), b);
    for (; q < endB; ++q) unpair(b, static_cast<int>(q), a);
    for (std::size_t k = i + 1; k < endA; ++k)
      if (isPaired(a[k])) unpair(a, static_cast<int>(k), b);
    link(a, static_cast<int>(i), b, static_cast<int>(otherHead));
  }
}

int FieldAutoMapper::descriptionPass(FieldList& first, FieldList& second, std::int32_t d, std::int32_t t,
                                     std::int32_t b, std::int32_t n) {
  const auto classOf = [&](const Fields& list) {
    if (!hasCode(list, d)) return 0;
    const bool hasT = hasCode(list, t), hasB = hasCode(list, b), hasN = hasCode(list, n);
    if (hasT && hasB) return hasN ? 2 : 3;
    return hasN ? 1 : 4;
  };
  const int c1 = classOf(first.fields), c2 = classOf(second.fields);
  if (c1 == 0 || c2 == 0) return JXUTErrS(kSource, __LINE__, "Invalid description field codes.", -1);
  struct Pairing {
    std::int32_t a, b;
  };
  std::vector<Pairing> pairings;
  const bool descOrNotes1 = c1 == 1 || c1 == 2;
  const bool descOrNotes2 = c2 == 1 || c2 == 2;
  if (descOrNotes1 && descOrNotes2) {
    pairings = {{d, d}, {n, n}};
  } else if (descOrNotes1 && c2 == 3) {
    pairings = c1 == 1 ? std::vector<Pairing>{{d, t}, {n, b}} : std::vector<Pairing>{{t, t}, {n, b}};
  } else if (c1 == 3 && descOrNotes2) {
    pairings = {{t, d}, {b, n}};
  } else {  // a side with neither notes nor title and body, or both sides with title and body alone
    pairings = {{d, d}};
  }
  int results[2] = {0, 0};
  for (std::size_t k = 0; k < pairings.size(); ++k)
    results[k] = pairByCode(first.fields, pairings[k].a, second.fields, pairings[k].b);
  if (pairings.size() == 2 && results[1] != 0) {
    JXUTErrSL(kSource, __LINE__, "Description pairing failed", results[0], results[1]);
    return -1;
  }
  return 0;
}

int FieldAutoMapper::toDoDates(FieldList& first, FieldList& second) {
  constexpr std::int32_t SD = 19000, ST = 19010, DU = 19015, DD = 19020, DT = 19030, AD = 19050, AT = 19060;
  const auto classOf = [&](const Fields& l) {
    const bool sd = hasCode(l, SD), dd = hasCode(l, DD), ad = hasCode(l, AD);
    if (sd && dd) return ad ? 6 : 5;
    if (sd && ad) return 4;
    if (dd && ad) return 3;
    if (sd) return 2;
    if (dd) return 1;
    return 0;
  };
  const int c1 = classOf(first.fields), c2 = classOf(second.fields);
  if (c1 == 0 || c2 == 0) return JXUTErrS(kSource, __LINE__, "Unable to classify Todo date fields", -1);
  struct Pairing {
    std::int32_t a, b;
  };
  using P = std::vector<Pairing>;
  const P dd_dd = {{DD, DD}, {DT, DT}}, dd_sd = {{DD, SD}, {DT, ST}}, sd_dd = {{SD, DD}, {ST, DT}},
          sd_sd = {{SD, SD}, {ST, ST}}, ad_ad = {{AD, AD}, {AT, AT}}, ad_sd = {{AD, SD}, {AT, ST}},
          sd_ad = {{SD, AD}, {ST, AT}};
  const auto join = [](std::initializer_list<P> parts) {
    P all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  };
  // Rows: the first list's class; columns: the second's.
  const P table[6][6] = {
      {dd_dd, dd_sd, dd_dd, dd_sd, dd_dd, dd_dd},
      {sd_dd, sd_sd, sd_dd, sd_sd, sd_sd, sd_sd},
      {dd_dd, dd_sd, join({dd_dd, ad_ad}), join({dd_sd, ad_ad}), join({dd_dd, ad_sd}), join({dd_dd, ad_ad})},
      {sd_dd, sd_sd, join({sd_dd, ad_ad}), join({sd_sd, ad_ad}), join({sd_dd, ad_sd}), join({sd_sd, ad_ad})},
      {dd_dd, sd_sd, join({dd_dd, sd_ad}), join({dd_sd, sd_ad}), join({dd_dd, sd_sd}), join({dd_dd, sd_sd})},
      {dd_dd, sd_sd, join({dd_dd, ad_ad}), join({sd_sd, ad_ad}), join({dd_dd, sd_sd}),
       join({dd_dd, sd_sd, ad_ad})},
  };
  for (const auto& p : table[c1 - 1][c2 - 1]) pairByCode(first.fields, p.a, second.fields, p.b);
  pairByCode(first.fields, DU, second.fields, DU);
  return 0;
}

int FieldAutoMapper::sectionPass(FieldList& first, FieldList& second) {
  Fields& a = first.fields;
  Fields& b = second.fields;
  switch (sectionType_) {
    case 0: {
      for (std::size_t i = 0; i < a.size(); ++i) {
        static constexpr std::int32_t kDates[] = {17020, 17030, 17040, 17050, 17060, 17070, 17072,
                                                  17080, 17090, 17100, 17110, 17120, 17122};
        if (isPaired(a[i]) || std::find(std::begin(kDates), std::end(kDates), a[i].code) == std::end(kDates))
          continue;
        if (pair(a, static_cast<int>(i), b, a[i].code) != 0 && a[i].code == 17020)
          JXUTErrSL(kSource, __LINE__, labelOf(a[i]).c_str(), first.head.application, -1);
      }
      struct Equivalent {
        std::int32_t code;
        std::int32_t alternatives[2];
      };
      static constexpr Equivalent kEquivalents[] = {
          {17040, {17060, 0}},     {17050, {17072, 17070}}, {17060, {17040, 0}},     {17070, {17072, 17050}},
          {17072, {17070, 17050}}, {17090, {17110, 0}},     {17100, {17122, 17120}}, {17110, {17090, 0}},
          {17120, {17122, 17100}}, {17122, {17120, 17100}},
      };
      for (std::size_t i = 0; i < a.size(); ++i) {
        if (isPaired(a[i])) continue;
        for (const auto& e : kEquivalents)
          if (e.code == a[i].code)
            for (const std::int32_t alternative : e.alternatives)
              if (alternative != 0 && pair(a, static_cast<int>(i), b, alternative) == 0) break;
      }
      if (const int failed = descriptionPass(first, second, 17230, 17240, 17250, 17260); failed != 0)
        return failed;
      for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].code != 17224) continue;
        if (isPaired(a[i]))
          JXUTErrS(kSource, __LINE__, "Folder group field already paired", 0);
        else
          pair(a, static_cast<int>(i), b, 17224);
      }
      return 0;
    }
    case 1: {
      for (std::size_t i = 0; i < a.size(); ++i)
        if (!isPaired(a[i]) && (a[i].code == 26024 || (matchFlagsOf(a[i].code) & kMatchKeyField)))
          pair(a, static_cast<int>(i), b, a[i].code);
      for (std::size_t i = 0; i < a.size(); ++i) {
        if (isPaired(a[i]) || !(matchFlagsOf(a[i].code) & kMatchDataField)) continue;
        int next = -1;
        for (std::size_t k = 0; k < b.size() && next < 0; ++k)
          if (!isPaired(b[k]) && (matchFlagsOf(b[k].code) & kMatchDataField)) next = static_cast<int>(k);
        if (next < 0) break;
        link(a, static_cast<int>(i), b, next);
      }
      return 0;
    }
    case 3: {
      sameCode(a, b, {21000, 21010, 21020, 21030, 21035, 21040, 21130});
      const auto businessOnly = [](const Fields& l) { return hasCode(l, 22080) && !hasCode(l, 22280); };
      const auto homeOnly = [](const Fields& l) { return hasCode(l, 22280) && !hasCode(l, 22080); };
      if (businessOnly(a) && homeOnly(b))
        for (int k = 0; k <= 14; ++k) pairByCode(a, 22000 + 10 * k, b, 22200 + 10 * k);
      else if (homeOnly(a) && businessOnly(b))
        for (int k = 0; k <= 14; ++k) pairByCode(b, 22000 + 10 * k, a, 22200 + 10 * k);
      const auto firstOnly = [](const Fields& l) { return hasCode(l, 21035) && !hasCode(l, 21030); };
      const auto firstMiddleOnly = [](const Fields& l) { return hasCode(l, 21030) && !hasCode(l, 21035); };
      if (firstOnly(a) && firstMiddleOnly(b)) {
        if (pairByCode(a, 21035, b, 21030) != 0)
          JXUTErrS(kSource, __LINE__, "Source First to Target First/Middle", 0);
      } else if (firstMiddleOnly(a) && firstOnly(b)) {
        if (pairByCode(b, 21035, a, 21030) != 0)
          JXUTErrS(kSource, __LINE__, "Target First to Source First/Middle", 0);
      }
      return 0;
    }
    case 4: {
      sameCode(a, b, {19040, 19070, 19080, 19090, 19150});
      if (toDoDates(first, second) != 0)
        JXUTErrSL(kSource, __LINE__, "To-do dates", first.head.application * 65536L + second.head.application,
                  0);
      return descriptionPass(first, second, 19200, 19210, 19220, 19230);
    }
    case 6:
      sameCode(a, b, {24024, 24030, 24040, 24050});
      return 0;
    case 9:
      sameCode(a, b, {25000, 25010, 25044});
      return descriptionPass(first, second, 25050, 25060, 25070, 25080);
    default:
      return 0;
  }
}

}  // namespace tess::sdk

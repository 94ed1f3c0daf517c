// The automatic field mapping, pass by pass, on small field lists.
#include "sdk/tables/auto_mapper.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tables_builder.h"

using namespace tess::sdk;
using tess::standins::fieldDesc;

namespace {

struct Field {
  std::int32_t code;
  std::int16_t part = 1;
  std::uint32_t flags = 0;
};

FieldList list(std::int16_t type, const std::vector<Field>& fields, std::int16_t application = 2) {
  FieldList l;
  l.head.count = static_cast<std::int16_t>(fields.size());
  l.head.application = application;
  l.head.sectionType = type;
  for (const auto& f : fields) l.fields.push_back(fieldDesc("F", 'A', f.code, f.part, 64, f.flags));
  return l;
}

std::vector<std::int16_t> mapped(const FieldList& l) {
  std::vector<std::int16_t> out;
  for (const auto& f : l.fields) out.push_back(f.mapped);
  return out;
}

// Checks that every pair is written on both sides.
void expectOneToOne(const FieldList& a, const FieldList& b) {
  for (std::size_t i = 0; i < a.fields.size(); ++i) {
    const std::int16_t j = a.fields[i].mapped;
    if (j < 0) continue;
    const std::int16_t back = b.fields[static_cast<std::size_t>(j)].mapped;
    EXPECT_EQ(back, static_cast<std::int16_t>(i));
  }
}

using Codes = std::vector<std::int16_t>;

}  // namespace

TEST(AutoMapper, RefusesListsOfDifferentTypesOrAnInvalidType) {
  FieldList a = list(3, {{21020}}), b = list(4, {{21020}});
  FieldAutoMapper mapper;
  EXPECT_EQ(mapper.AutoMap(a, b), -1);
  EXPECT_EQ(mapped(a), Codes{-1});
  FieldList c = list(10, {{1}}), d = list(10, {{1}});
  EXPECT_EQ(mapper.AutoMap(c, d), -1);
}

TEST(AutoMapper, IdenticalListsPairPlaceholdersByPosition) {
  FieldList a = list(6, {{17000}, {24030}, {17001}, {17001}});
  a.leading.assign(240, 7);
  FieldList b = a;
  for (auto& f : b.fields) f.mapped = -1;
  FieldAutoMapper mapper;
  ASSERT_EQ(mapper.AutoMap(a, b), 0);
  EXPECT_EQ(mapped(a), (Codes{0, 1, 2, 3}));
  b.leading[0] = 8;  // no longer the same list: placeholders are left alone
  for (auto* l : {&a, &b})
    for (auto& f : l->fields) f.mapped = -1;
  ASSERT_EQ(mapper.AutoMap(a, b), 0);
  EXPECT_EQ(mapped(a)[1], 1);
  EXPECT_EQ(mapped(a)[0], -1);
}

TEST(AutoMapper, AppointmentEndTimeFindsDurationMultiDay) {
  FieldList a = list(0, {{17230}, {17020}, {17050}});
  FieldList b = list(0, {{17230}, {17020}, {17070}, {17072}});
  FieldAutoMapper mapper;
  ASSERT_EQ(mapper.AutoMap(a, b), 0);
  EXPECT_EQ(mapped(a), (Codes{0, 1, 3}));
  expectOneToOne(a, b);
}

TEST(AutoMapper, ListsWithoutADescriptionFailInTypesThatNeedOne) {
  for (const std::int16_t type : {0, 4, 9}) {
    FieldList a = list(type, {{17000}}), b = list(type, {{17000}});
    FieldAutoMapper mapper;
    EXPECT_NE(mapper.AutoMap(a, b), 0) << type;
  }
}

TEST(AutoMapper, BusinessOnlyAddressesPairWithHomeOnlyOnes) {
  std::vector<Field> business, home;
  for (int k = 0; k <= 14; ++k) {
    business.push_back({22000 + 10 * k});
    home.push_back({22200 + 10 * k});
  }
  FieldList a = list(3, business), b = list(3, home);
  FieldAutoMapper mapper;
  ASSERT_EQ(mapper.AutoMap(a, b), 0);
  Codes expected;
  for (std::int16_t k = 0; k <= 14; ++k) expected.push_back(k);
  EXPECT_EQ(mapped(a), expected);
}

TEST(AutoMapper, ToDoStartAndAlarmAgainstStartAndDue) {
  // First: description, start date and time, alarm date and time. Second: description, start
  // and due dates and times.
  FieldList a = list(4, {{19200}, {19000}, {19010}, {19050}, {19060}});
  FieldList b = list(4, {{19200}, {19000}, {19010}, {19020}, {19030}});
  FieldAutoMapper mapper;
  ASSERT_EQ(mapper.AutoMap(a, b), 0);
  EXPECT_EQ(mapped(a), (Codes{0, 3, 4, 1, 2}));
  expectOneToOne(a, b);
}

TEST(AutoMapper, AGroupWhoseLastMemberAloneIsPairedLosesItsHead) {
  // Name head (Full Name) with members; only the last member (Middle Name) is paired.
  FieldList a = list(3, {{21010, 1}, {21020, 2}, {21040, 2}, {21200, 1}, {21202, 2}, {21204, 2}});
  FieldList b = list(3, {{21010, 1}, {21040, 1}, {21200, 1}, {21204, 1}});
  FieldAutoMapper mapper;
  ASSERT_EQ(mapper.AutoMap(a, b), 0);
  const Codes m = mapped(a);
  EXPECT_EQ(m[0], -1) << "the head of a split group";
  EXPECT_EQ(m[2], 1);
  EXPECT_EQ(m[3], -1) << "also in the last group of the list";
  EXPECT_EQ(m[5], 3);
  expectOneToOne(a, b);
}

TEST(AutoMapper, PlainFieldsBeforeTheFirstHeadArePairedByLaterPasses) {
  // Part 0 fields before the first head are passed over by code matching; a contact field still
  // reaches a free field of the other list.
  FieldList a = list(0, {{17300, 0}, {17230, 1}});
  FieldList b = list(0, {{17230, 1}, {17001, 1}});
  FieldAutoMapper mapper;
  ASSERT_EQ(mapper.AutoMap(a, b), 0);
  EXPECT_EQ(mapped(a), (Codes{1, 0}));
}

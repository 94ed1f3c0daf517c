#include <gtest/gtest.h>

#include "utils/phone_dates.h"

namespace tess::phone_dates {
namespace {

TEST(PhoneDates, PackedDatesHoldYearMonthAndDay) {
  // Year 2000 in bits 16-31, December in bits 8-15, the 31st in bits 0-7.
  constexpr std::uint32_t kNewYearsEve2000 = (2000u << 16) | (0x0Cu << 8) | 0x1Fu;
  EXPECT_EQ(unpackDate(kNewYearsEve2000), (Date{2000, 12, 31}));
  EXPECT_EQ(packDate({2000, 12, 31}), kNewYearsEve2000);
  EXPECT_EQ(engineDate({2000, 12, 31}), "20001231");
  EXPECT_EQ(packTime({23, 59, 0}), (59 << 8) | 23);
  EXPECT_EQ(unpackTime((59 << 8) | 23), (TimeOfDay{23, 59, 0}));
}

TEST(PhoneDates, InvalidValuesAndTextsGiveNothing) {
  for (const std::uint32_t bad : {0u, (2001u << 16) | (2u << 8) | 29u, (2000u << 16) | (13u << 8) | 1u})
    EXPECT_FALSE(unpackDate(bad)) << bad;
  EXPECT_FALSE(unpackTime((60 << 8) | 1));
  EXPECT_FALSE(unpackTime(0x10000 | 1));
  for (const std::string_view bad :
       {"", "2000123", "200012311", "2000-1-1", "20010229", "2000123 ", "abcdefgh"})
    EXPECT_FALSE(parseEngineDate(bad)) << bad;
  for (const std::string_view bad : {"", "2400", "1260", "930", "09:3"})
    EXPECT_FALSE(parseEngineTime(bad)) << bad;
  EXPECT_FALSE(parseDateTime("20001231235960"));
  EXPECT_EQ(parseDateTime("20001231235959")->second, (TimeOfDay{23, 59, 59}));
}

}  // namespace
}  // namespace tess::phone_dates

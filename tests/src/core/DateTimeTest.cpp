/*
 * Pins the text form of DateTime, the texts its parser refuses, and day arithmetic at the ends of
 * the range. Saved daily claims use this text, so what is written must read back to the same
 * value.
 */
#include <gtest/gtest.h>

#include "core/DateTime.h"

namespace {

using Vantor::Casual::SDK::DateTime;

TEST(DateTimeTest, TextFormReadsBackToTheSameLocalTime) {
  struct Case {
    int y, mo, d, h, mi, s;
    const char* text;
  };
  const Case cases[] = {
      {1, 1, 1, 0, 0, 0, "1/1/0001 12:00:00 AM"},        // the smallest value
      {2024, 2, 29, 12, 0, 0, "2/29/2024 12:00:00 PM"},  // noon on a leap day
      {2023, 12, 31, 23, 59, 59, "12/31/2023 11:59:59 PM"}, {2024, 7, 4, 0, 5, 9, "7/4/2024 12:05:09 AM"},
      {9999, 12, 31, 1, 2, 3, "12/31/9999 1:02:03 AM"},
  };
  for (const Case& c : cases) {
    auto when = DateTime::FromParts(c.y, c.mo, c.d, c.h, c.mi, c.s);
    // The assert guards the dereferences below, since impossible parts yield no value.
    ASSERT_TRUE(when) << c.text;
    EXPECT_EQ(when->ToString(), c.text);
    EXPECT_EQ(DateTime::Parse(c.text), when) << c.text;
    EXPECT_EQ(when->Year(), c.y);
    EXPECT_EQ(when->Month(), c.mo);
    EXPECT_EQ(when->Day(), c.d);
    EXPECT_EQ(when->Hour(), c.h);
  }
  EXPECT_EQ(DateTime::Parse(" 3/9/2024 22:30:00 "), DateTime::FromParts(2024, 3, 9, 22, 30, 0)) << "24-hour form";
  EXPECT_EQ(DateTime::Parse("2024-03-09 22:30:00"), DateTime::FromParts(2024, 3, 9, 22, 30, 0));
  // With an AM or PM mark the hour must lie in 1 to 12, so both 13 PM and 0 AM are refused.
  for (const char* bad :
       {"", "2/30/2024 1:00:00 AM", "2/29/2023 1:00:00 AM", "1/1/2024 13:00:00 PM", "1/1/2024 0:00:00 AM",
        "1/1/2024 1:00:00 XM", "1/1/10000 1:00:00 AM", "1/1/2024 24:00:00", "1/1/2024", "1/1/2024 1:00:00 AM trailing"})
    EXPECT_FALSE(DateTime::Parse(bad)) << bad;
}

TEST(DateTimeTest, DaysAddAcrossMonthsYearsAndStopAtTheEnds) {
  auto start = *DateTime::FromParts(2023, 12, 31, 22, 0, 0);
  EXPECT_EQ(start.AddDays(1), DateTime::FromParts(2024, 1, 1, 22, 0, 0));
  // January takes 31 of the 60 days, and the other 29 reach the leap day.
  EXPECT_EQ(start.AddDays(60), DateTime::FromParts(2024, 2, 29, 22, 0, 0));
  EXPECT_EQ(DateTime::MinValue().AddDays(-1), DateTime::MinValue());
  auto last = *DateTime::FromParts(9999, 12, 31, 23, 59, 59);
  // The result is the unchanged value, time of day included.
  EXPECT_EQ(last.AddDays(1), last);
  EXPECT_LT(DateTime::MinValue().AddDays(1), start);
}

}  // namespace

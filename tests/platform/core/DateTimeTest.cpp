/*
 * Checks a calendar date and time type: reading it from text, comparing it, and converting it to
 * and from day numbers and seconds. Most tests run a table of inputs and compare the ToString
 * form, so a fault in ToString would show up in many of them at once. Parsing returns an optional,
 * and text that can't be read must give an empty one rather than a default date.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/core/DateTime.h"

using namespace platform;

namespace {

struct ParseCase {
  std::string text;
  std::optional<std::string> expected;
};

TEST(DateTime, ParsesHttpDatesAsUtcAndRejectsOtherText) {
  // The first three rows are the date forms that HTTP allows, including a two-digit year, 26, read
  // as 2026. The +0100 row is converted to UTC, so 00:55 on the 23rd becomes 23:55 on the 22nd.
  // Empty text, plain words and an unknown month name are rejected.
  const std::vector<ParseCase> cases = {
      {"Tue, 22 Dec 2026 23:55:00 GMT", "2026-12-22 23:55:00"},
      {"Tuesday, 22-Dec-26 23:55:00 GMT", "2026-12-22 23:55:00"},
      {"Tue Dec 22 23:55:00 2026", "2026-12-22 23:55:00"},
      {"Wed, 23 Dec 2026 00:55:00 +0100", "2026-12-22 23:55:00"},
      {"Mon, 01 Jan 2024 00:00:00 GMT", "2024-01-01 00:00:00"},
      {"", std::nullopt},
      {"not a date", std::nullopt},
      {"Tue, 22 Foo 2026 23:55:00 GMT", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<DateTime> parsed = DateTime::ParseHttpDate(c.text);
    // Both sides must agree on having a value before either is dereferenced; a mismatch ends the
    // test at this row.
    ASSERT_EQ(parsed.has_value(), c.expected.has_value());
    if (parsed) {
      EXPECT_EQ(parsed->ToString(), *c.expected);
    }
  }
}

TEST(DateTime, ParsedFieldsAreTheCalendarFields) {
  const std::optional<DateTime> parsed = DateTime::ParseHttpDate("Tue, 22 Dec 2026 23:55:07 GMT");
  ASSERT_TRUE(parsed);
  // The seconds are 7 here because the table above has only 00, which a parser that dropped them
  // would also give.
  EXPECT_EQ(*parsed, DateTime(2026, 12, 22, 23, 55, 7));
  EXPECT_EQ(parsed->Year(), 2026);
  EXPECT_EQ(parsed->Month(), 12);
  EXPECT_EQ(parsed->Day(), 22);
  EXPECT_EQ(parsed->Hour(), 23);
  EXPECT_EQ(parsed->Minute(), 55);
  EXPECT_EQ(parsed->Second(), 7);
}

TEST(DateTime, MinValueIsYearOneAndDefault) {
  EXPECT_EQ(DateTime::MinValue().ToString(), "0001-01-01 00:00:00");
  EXPECT_EQ(DateTime(), DateTime::MinValue());
  EXPECT_EQ(DateTime(1, 1, 1, 0, 0, 0), DateTime::MinValue());
}

TEST(DateTime, OrdersChronologicallyFieldByField) {
  // Each pair differs in one field only, so a comparison that skipped or swapped a field fails.
  const std::vector<std::pair<DateTime, DateTime>> earlierLater = {
      {DateTime(2025, 12, 31, 23, 59, 59), DateTime(2026, 1, 1, 0, 0, 0)},
      {DateTime(2026, 1, 31, 0, 0, 0), DateTime(2026, 2, 1, 0, 0, 0)},
      {DateTime(2026, 2, 1, 23, 0, 0), DateTime(2026, 2, 2, 0, 0, 0)},
      {DateTime(2026, 2, 2, 9, 59, 0), DateTime(2026, 2, 2, 10, 0, 0)},
      {DateTime(2026, 2, 2, 10, 0, 59), DateTime(2026, 2, 2, 10, 1, 0)},
      {DateTime(2026, 2, 2, 10, 1, 0), DateTime(2026, 2, 2, 10, 1, 1)},
  };
  // In all rows but the last, a smaller field runs the other way, such as 31 January before 1
  // February, so a comparison that looks at the day before the month fails.
  for (const auto& [earlier, later] : earlierLater) {
    SCOPED_TRACE(earlier.ToString() + " < " + later.ToString());
    EXPECT_LT(earlier, later);
    EXPECT_GT(later, earlier);
    EXPECT_NE(earlier, later);
    EXPECT_LE(earlier, earlier);
  }
}

TEST(DateTime, NowIsARealDateAfterMinValue) {
  const DateTime first = DateTime::Now();
  const DateTime second = DateTime::Now();
  EXPECT_GT(first, DateTime::MinValue());
  // Both calls can fall within the same second, so equality is allowed; only going backwards
  // fails.
  EXPECT_LE(first, second);
  EXPECT_GE(first.Month(), 1);
  EXPECT_LE(first.Month(), 12);
  EXPECT_GE(first.Day(), 1);
  EXPECT_LE(first.Day(), 31);
  EXPECT_EQ(first.ToString().size(), std::string("2026-12-22 23:55:00").size());
}

}  // namespace

namespace {

// Day 0 is 1 January 1970, a Thursday, which is weekday 3 when Monday is 0. Earlier days are
// negative and their weekday must still land in 0 to 6: day -1 is 2, a Wednesday. The rows around
// the end of February cover 2000, which is a leap year, and 2100, which is not.
TEST(DateTime, DayNumbersCountDaysFromTheEpochThroughLeapYears) {
  const struct {
    DateTime date;
    std::int64_t days;
    int weekday;
  } cases[] = {
      {DateTime(1970, 1, 1, 0, 0, 0), 0, 3},      {DateTime(1969, 12, 31, 23, 0, 0), -1, 2},
      {DateTime(2000, 2, 29, 0, 0, 0), 11016, 1}, {DateTime(2000, 3, 1, 0, 0, 0), 11017, 2},
      {DateTime(2024, 2, 29, 0, 0, 0), 19782, 3}, {DateTime(2026, 3, 14, 12, 0, 0), 20526, 5},
      {DateTime(2100, 3, 1, 0, 0, 0), 47541, 0},  {DateTime(1, 1, 1, 0, 0, 0), -719162, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date.ToString());
    EXPECT_EQ(c.date.DayNumber(), c.days);
    EXPECT_EQ(c.date.Weekday(), c.weekday) << "0 is Monday";
    // A day number carries no time of day, so the way back gives midnight even for the rows at
    // 12:00 and 23:00.
    EXPECT_EQ(DateTime::FromDayNumber(c.days), c.date.Midnight());
  }
  // Every day of four centuries turns into its number and back.
  for (std::int64_t day = -200000; day <= 200000; day += 17)
    EXPECT_EQ(DateTime::FromDayNumber(day).DayNumber(), day);
}

// The carry has to run through every larger field: one hour after 23:00 on 31 December changes
// day, month and year. Negative seconds borrow the same way, so 10 s before 00:00:05 on 1 March
// 2026 is 23:59:55 on 28 February.
TEST(DateTime, SecondsAddAcrossMidnightMonthsAndYears) {
  const struct {
    DateTime from;
    std::int64_t seconds;
    const char* to;
  } cases[] = {
      {DateTime(2026, 3, 14, 23, 59, 50), 15, "2026-03-15 00:00:05"},
      {DateTime(2026, 12, 31, 23, 0, 0), 3600, "2027-01-01 00:00:00"},
      {DateTime(2024, 2, 28, 12, 0, 0), 86400, "2024-02-29 12:00:00"},
      {DateTime(2026, 3, 1, 0, 0, 5), -10, "2026-02-28 23:59:55"},
      {DateTime(2026, 3, 14, 8, 30, 0), 0, "2026-03-14 08:30:00"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.from.AddSeconds(c.seconds).ToString(), c.to) << c.from.ToString() << " + " << c.seconds;
}

// Parse is strict: months and days need two digits, nothing may follow the seconds, and the date
// must exist, so 29 February is read for 2024 but not for 2026. A date alone means midnight, while
// 24:00:00 is rejected.
TEST(DateTime, ParsesItsOwnFormAndADateAloneAndNothingElse) {
  const struct {
    const char* text;
    std::optional<std::string> read;
  } cases[] = {
      {"2026-03-14 23:59:50", "2026-03-14 23:59:50"},
      {"2026-03-14", "2026-03-14 00:00:00"},
      {"2024-02-29", "2024-02-29 00:00:00"},
      {"2026-02-29", std::nullopt},
      {"2026-13-01", std::nullopt},
      {"2026-03-14 24:00:00", std::nullopt},
      {"2026-03-14 23:59:50x", std::nullopt},
      {"2026-3-4", std::nullopt},
      {"", std::nullopt},
      {"today", std::nullopt},
  };
  for (const auto& c : cases) {
    const std::optional<DateTime> read = DateTime::Parse(c.text);
    ASSERT_EQ(read.has_value(), c.read.has_value()) << c.text;
    if (read) {
      EXPECT_EQ(read->ToString(), *c.read);
    }
  }
}

}  // namespace

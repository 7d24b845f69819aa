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
    ASSERT_EQ(parsed.has_value(), c.expected.has_value());
    if (parsed) {
      EXPECT_EQ(parsed->ToString(), *c.expected);
    }
  }
}

TEST(DateTime, ParsedFieldsAreTheCalendarFields) {
  const std::optional<DateTime> parsed = DateTime::ParseHttpDate("Tue, 22 Dec 2026 23:55:07 GMT");
  ASSERT_TRUE(parsed);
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
  EXPECT_LE(first, second);
  EXPECT_GE(first.Month(), 1);
  EXPECT_LE(first.Month(), 12);
  EXPECT_GE(first.Day(), 1);
  EXPECT_LE(first.Day(), 31);
  EXPECT_EQ(first.ToString().size(), std::string("2026-12-22 23:55:00").size());
}

}  // namespace

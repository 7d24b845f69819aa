#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// A calendar date and time of day to the second, with no time zone attached: the value says which
// clock it came from. Now() reads the local clock; ParseHttpDate() keeps the UTC time that HTTP dates
// are written in. Kept as fields rather than a clock count so that year 1 is representable everywhere.
class DateTime {
 public:
  // MinValue().
  DateTime() = default;
  // The fields as given; callers pass a real date (month 1-12, day 1-31, hour 0-23, minute and second 0-59).
  DateTime(int year, int month, int day, int hour, int minute, int second);

  // The local clock's current date and time.
  static DateTime Now();
  // The smallest value: year 1, January 1, 00:00:00.
  static DateTime MinValue() { return DateTime(); }
  // A date in any form HTTP allows (RFC 1123, RFC 850, asctime) as UTC fields, or nullopt when the text
  // is not a date.
  static std::optional<DateTime> ParseHttpDate(const std::string& text);

  int Year() const { return mYear; }
  int Month() const { return mMonth; }
  int Day() const { return mDay; }
  int Hour() const { return mHour; }
  int Minute() const { return mMinute; }
  int Second() const { return mSecond; }

  // "YYYY-MM-DD hh:mm:ss", e.g. "2026-12-22 23:55:00".
  std::string ToString() const;
  // A date in the same form, "YYYY-MM-DD hh:mm:ss" or just "YYYY-MM-DD" (midnight), or nullopt when the
  // text is not a real date and time.
  static std::optional<DateTime> Parse(const std::string& text);

  // Days from 1970-01-01 to this date (negative before it), in the proleptic Gregorian calendar.
  std::int64_t DayNumber() const;
  // Midnight of the day that many days from 1970-01-01.
  static DateTime FromDayNumber(std::int64_t days);
  // This date's midnight.
  DateTime Midnight() const { return DateTime(mYear, mMonth, mDay, 0, 0, 0); }
  // The same clock's time that many seconds later (earlier when negative).
  DateTime AddSeconds(std::int64_t seconds) const;
  // 0 for Monday … 6 for Sunday.
  int Weekday() const;

  // Chronological, as long as both values come from the same clock.
  friend auto operator<=>(const DateTime&, const DateTime&) = default;
  friend bool operator==(const DateTime&, const DateTime&) = default;

 private:
  // Declared most significant first, which makes the defaulted comparison chronological.
  int mYear = 1;
  int mMonth = 1;
  int mDay = 1;
  int mHour = 0;
  int mMinute = 0;
  int mSecond = 0;
};

}  // namespace platform

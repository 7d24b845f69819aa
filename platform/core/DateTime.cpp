/*
 * Converts between calendar fields and a count of days from 1970-01-01, and builds the date
 * arithmetic on that count. AddSeconds goes from fields to seconds and back, while Weekday needs
 * only the day count. Clock readings and HTTP dates come in through the C library's broken-down
 * time, and text is range-checked before it becomes a value.
 */
#include "platform/core/DateTime.h"

#include <cstdio>
#include <ctime>

#include "platform/core/HttpDate.h"
#include "platform/core/Log.h"

namespace platform {

namespace {

DateTime FromTm(const std::tm& t) {
  // The C library counts years from 1900 and months from 0.
  return DateTime(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
}

constexpr std::int64_t kSecondsPerDay = std::int64_t{24} * 60 * 60;

// Days from 1970-01-01 to a civil date, and back, in whole eras of 400 years (exact for every year).
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
  // Years are counted from March here, which puts the leap day at the end: January and February
  // belong to the year before.
  y -= m <= 2 ? 1 : 0;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yearOfEra = y - era * 400;
  // March 1 is day 0. January 1 has month index 10, and (153 * 10 + 2) / 5 gives 306, the days
  // from March through December.
  const std::int64_t dayOfYear = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // An era has 146097 days, and 719468 is the distance from 0000-03-01 to 1970-01-01, which
  // therefore comes out as 0.
  return era * 146097 + dayOfEra - 719468;
}

void CivilFromDays(std::int64_t z, std::int64_t& y, int& m, int& d) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t dayOfEra = z - era * 146097;
  // Leap days are taken out before dividing by 365. The last day of an era, 146096, gives 145999 /
  // 365 = 399; undivided by this correction it would land in year 400.
  const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t mp = (5 * dayOfYear + 2) / 153;
  d = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = yearOfEra + era * 400 + (m <= 2 ? 1 : 0);
}

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second)
    : mYear(year), mMonth(month), mDay(day), mHour(hour), mMinute(minute), mSecond(second) {}

DateTime DateTime::Now() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (now == static_cast<std::time_t>(-1) || localtime_r(&now, &local) == nullptr) {
    Log::Error("The local clock could not be read.");
    return MinValue();
  }
  return FromTm(local);
}

std::optional<DateTime> DateTime::ParseHttpDate(const std::string& text) {
  const std::optional<std::time_t> seconds = HttpDateSeconds(text);
  std::tm utc{};
  if (!seconds || gmtime_r(&*seconds, &utc) == nullptr)
    return std::nullopt;
  return FromTm(utc);
}

std::optional<DateTime> DateTime::Parse(const std::string& text) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  char tail = 0;
  const int read = std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &year, &month, &day, &hour, &minute,
                               &second, &tail);
  // Text after the seconds fills the tail and makes the count 7, which is refused. A date alone
  // stops at 3 fields, so its length has to rule out trailing text.
  if ((read != 3 && read != 6) || (read == 3 && text.size() != 10))
    return std::nullopt;
  // The month is checked before DaysInMonth, which uses it as a table index.
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour < 0 ||
      hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
    return std::nullopt;
  return DateTime(year, month, day, hour, minute, second);
}

std::int64_t DateTime::DayNumber() const {
  return DaysFromCivil(mYear, mMonth, mDay);
}

DateTime DateTime::FromDayNumber(std::int64_t days) {
  std::int64_t year = 0;
  int month = 0;
  int day = 0;
  CivilFromDays(days, year, month, day);
  return DateTime(static_cast<int>(year), month, day, 0, 0, 0);
}

DateTime DateTime::AddSeconds(std::int64_t seconds) const {
  const std::int64_t total = DayNumber() * kSecondsPerDay + std::int64_t{mHour} * 3600 +
                             std::int64_t{mMinute} * 60 + mSecond + seconds;
  // Floor division, so that a time before midnight lands on the day before.
  const std::int64_t days =
      total >= 0 ? total / kSecondsPerDay : -((-total + kSecondsPerDay - 1) / kSecondsPerDay);
  // Never negative, because the days were rounded down: one second before 1970-01-01 00:00:00
  // gives day -1 and 86399 seconds, which is 23:59:59.
  const std::int64_t inDay = total - days * kSecondsPerDay;
  const DateTime date = FromDayNumber(days);
  return DateTime(date.mYear, date.mMonth, date.mDay, static_cast<int>(inDay / 3600),
                  static_cast<int>(inDay / 60 % 60), static_cast<int>(inDay % 60));
}

int DateTime::Weekday() const {
  // 1970-01-01 was a Thursday.
  const std::int64_t days = DayNumber() + 3;
  // The second modulo keeps dates before 1970 in range: for 1969-12-28 the shifted count is -1,
  // which becomes 6, a Sunday.
  return static_cast<int>(((days % 7) + 7) % 7);
}

std::string DateTime::ToString() const {
  char text[80];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", mYear, mMonth, mDay, mHour, mMinute,
                mSecond);
  return text;
}

}  // namespace platform

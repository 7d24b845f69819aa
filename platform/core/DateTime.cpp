#include "platform/core/DateTime.h"

#include <cstdio>
#include <ctime>

#include "platform/core/HttpDate.h"
#include "platform/core/Log.h"

namespace platform {

namespace {

DateTime FromTm(const std::tm& t) {
  return DateTime(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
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

std::string DateTime::ToString() const {
  char text[80];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", mYear, mMonth, mDay, mHour, mMinute,
                mSecond);
  return text;
}

}  // namespace platform

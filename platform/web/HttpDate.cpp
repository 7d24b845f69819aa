#include "platform/core/HttpDate.h"

#include <array>
#include <cstdio>
#include <cstring>

namespace platform {

namespace {

constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

int MonthIndex(const char* name) {
  for (std::size_t i = 0; i < kMonths.size(); ++i) {
    if (std::strcmp(name, kMonths[i]) == 0)
      return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

// The browser has no curl: the three forms HTTP allows, read by hand ("Sun, 06 Nov 1994 08:49:37 GMT",
// "Sunday, 06-Nov-94 08:49:37 GMT", "Sun Nov  6 08:49:37 1994").
std::optional<std::time_t> HttpDateSeconds(const std::string& text) {
  std::tm t{};
  char month[4] = {};
  char zone[4] = {};
  int consumed = 0;
  bool read = false;
  if (std::sscanf(text.c_str(), "%*[A-Za-z], %d %3s %d %d:%d:%d %3s%n", &t.tm_mday, month, &t.tm_year,
                  &t.tm_hour, &t.tm_min, &t.tm_sec, zone, &consumed) == 7) {
    read = std::strcmp(zone, "GMT") == 0;
  } else if (std::sscanf(text.c_str(), "%*[A-Za-z], %d-%3s-%d %d:%d:%d %3s%n", &t.tm_mday, month, &t.tm_year,
                         &t.tm_hour, &t.tm_min, &t.tm_sec, zone, &consumed) == 7) {
    read = std::strcmp(zone, "GMT") == 0;
    // Two-digit years: the nearest century that is not too far in the future.
    if (read && t.tm_year < 100)
      t.tm_year += t.tm_year < 70 ? 2000 : 1900;
  } else if (std::sscanf(text.c_str(), "%*3s %3s %d %d:%d:%d %d%n", month, &t.tm_mday, &t.tm_hour, &t.tm_min,
                         &t.tm_sec, &t.tm_year, &consumed) == 6) {
    read = true;
  }
  t.tm_mon = MonthIndex(month);
  if (!read || static_cast<std::size_t>(consumed) != text.size() || t.tm_mon < 0 || t.tm_mday < 1 ||
      t.tm_mday > 31 || t.tm_hour > 23 || t.tm_min > 59 || t.tm_sec > 60 || t.tm_year < 1970)
    return std::nullopt;
  t.tm_year -= 1900;
  const std::time_t seconds = timegm(&t);
  if (seconds == static_cast<std::time_t>(-1))
    return std::nullopt;
  return seconds;
}

}  // namespace platform

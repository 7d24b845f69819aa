#include "platform/core/LocalClock.h"

#include <cmath>
#include <cstdint>

#include "platform/core/Engine.h"

namespace platform {

namespace {

struct SetTime {
  DateTime time;
  // The engine's unscaled time when the clock read `time`, taken at the first reading once there is an
  // engine.
  std::optional<double> since;
};

std::optional<SetTime>& Override() {
  static std::optional<SetTime> value;
  return value;
}

std::optional<double> RealTime() {
  if (!Engine::HasCurrent())
    return std::nullopt;
  return Engine::Current().GetClock().unscaledTime;
}

}  // namespace

DateTime LocalClock::Now() {
  std::optional<SetTime>& set = Override();
  if (!set)
    return DateTime::Now();
  const std::optional<double> real = RealTime();
  if (!real)
    return set->time;
  if (!set->since)
    set->since = *real;
  return set->time.AddSeconds(static_cast<std::int64_t>(std::floor(*real - *set->since)));
}

void LocalClock::Set(std::optional<DateTime> time) {
  if (!time) {
    Override().reset();
    return;
  }
  Override() = SetTime{*time, RealTime()};
}

}  // namespace platform

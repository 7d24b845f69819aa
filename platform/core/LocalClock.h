#pragma once

#include <optional>

#include "platform/core/DateTime.h"

namespace platform {

// The local wall clock that the game's calendar follows: the system's local time, or, once a time has
// been set, that time running on with the current engine's real time (tests and demos set it).
class LocalClock {
 public:
  static DateTime Now();
  // Sets the clock to a local time from now on; nullopt goes back to the system's clock.
  static void Set(std::optional<DateTime> time);
};

}  // namespace platform

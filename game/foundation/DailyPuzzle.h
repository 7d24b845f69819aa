#pragma once

#include <cstdint>
#include <optional>

#include "game/foundation/GameMode.h"
#include "platform/core/DateTime.h"

// The daily puzzle: one board a calendar day, the same for every player, played by Classic's rules with
// the time bar of Classic's level 100 on the phones' 6 x 9 board, its random draws seeded by the date. A
// game belongs to the day it began on, even when it ends after midnight.
class DailyPuzzle {
 public:
  DailyPuzzle() = delete;

  static constexpr GameMode kMode = GameMode::kMode1;
  static constexpr int kLevel = 100;

  // Today's date (its midnight) by the local clock.
  static platform::DateTime Today();
  // The seed of a day's puzzle: the date alone decides it.
  static std::uint64_t SeedOf(const platform::DateTime& pDay);
  // The next play scene plays the day's puzzle.
  static void Begin(const platform::DateTime& pDay);
  // The next play scene plays a level of a mode again.
  static void End();
  // The day of the puzzle being played, or none while a mode's level is.
  static std::optional<platform::DateTime> PlayingDay();
  static bool IsPlaying() { return PlayingDay().has_value(); }

 private:
  static std::optional<platform::DateTime> kPlayingDay;
};

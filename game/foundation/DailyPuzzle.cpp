/*
 * Holds which day's puzzle is being played, in one static optional that Begin sets and End clears,
 * and derives a repeatable seed from the date without its time of day.
 */
#include "game/foundation/DailyPuzzle.h"

#include "game/foundation/DailyRecord.h"
#include "game/foundation/GameDefine.h"
#include "platform/core/LocalClock.h"

std::optional<platform::DateTime> DailyPuzzle::kPlayingDay;

platform::DateTime DailyPuzzle::Today() {
  return platform::LocalClock::Now().Midnight();
}

std::uint64_t DailyPuzzle::SeedOf(const platform::DateTime& pDay) {
  // SplitMix64 of the date number, so that neighbouring days get unrelated seeds.
  std::uint64_t z = static_cast<std::uint64_t>(DailyRecord::DateNumber(pDay)) + 0x9e3779b97f4a7c15ULL;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

// Also overwrites the global mode and level; End leaves both as they are set here.
void DailyPuzzle::Begin(const platform::DateTime& pDay) {
  kPlayingDay = pDay.Midnight();
  GameDefine::kGameMode = kMode;
  GameDefine::kCurrentLevel = kLevel;
}

void DailyPuzzle::End() {
  kPlayingDay.reset();
}

std::optional<platform::DateTime> DailyPuzzle::PlayingDay() {
  return kPlayingDay;
}

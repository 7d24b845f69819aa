#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/foundation/GameMode.h"

// The result of a won level as it is kept: its rating and how it was played.
struct LevelBest {
  // 1 to 3.
  int mStars = 0;
  int mScore = 0;
  // Whole seconds of play.
  int mSeconds = 0;
  int mComboMax = 0;

  friend bool operator==(const LevelBest&, const LevelBest&) = default;
};

// The best result of every won level, per mode, in the preferences store beside the progress keys: one text
// per mode under its name followed by "LevelBestKey" ("kMode1LevelBestKey"), whose n-th comma-separated
// entry is level n's "stars.score.seconds.combo", empty for a level never won. A store from before these
// keys has none of them, which reads as no level won yet.
class LevelRecord {
 public:
  LevelRecord() = delete;

  // What keeping a won level's result did.
  enum class Outcome {
    // The level had no stored result; this one is it now.
    kFirst,
    // The stored result was beaten and replaced.
    kNewBest,
    // The stored result stays: it is as good or better.
    kKept,
  };

  // The stored best of a level, or none when it was never won.
  static std::optional<LevelBest> Get(GameMode pGameMode, int pLevel);
  // Stores the result as the level's best when it beats the stored one; a stored best is never lowered.
  static Outcome Keep(GameMode pGameMode, int pLevel, const LevelBest& pResult);
  // The stored best of levels 1 … kTotalMaxLevel of a mode, index 0 for level 1.
  static std::vector<std::optional<LevelBest>> All(GameMode pGameMode);
  // The stars of every won level of a mode added up.
  static int TotalStars(GameMode pGameMode);

  // More stars win; with equal stars the higher score wins. Play time and combo break no tie.
  static bool IsBetter(const LevelBest& pNew, const LevelBest& pOld);
  // The stored text's entries; a damaged entry reads as a level never won (and is logged).
  static std::vector<std::optional<LevelBest>> Parse(std::string_view pText);
  // The text for the entries, without the empty entries after the last won level.
  static std::string Format(const std::vector<std::optional<LevelBest>>& pEntries);
  // The store key of a mode.
  static std::string KeyOf(GameMode pGameMode);
};

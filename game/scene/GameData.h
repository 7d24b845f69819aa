#pragma once

#include "game/foundation/GameMode.h"

// The level rules that depend on the mode and the level number.
class GameData {
 public:
  GameData() = delete;
  // Seconds on the time bar: the whole level in kMode1, one pair in the other modes.
  static float GetProgressBarTotalTime(int pLevel, GameMode pGameMode);
  // Leaderboard hook; reports nothing.
  static void UploadGameCenterLevel(int pLevel, GameMode pGameMode);
};

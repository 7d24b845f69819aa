/*
 * Time limits shrink linearly with the level down to a floor: level 100 gives 160 s in kMode1, and
 * from level 425 on it stays at 30 s.
 */
#include "game/scene/GameData.h"

#include <algorithm>

float GameData::GetProgressBarTotalTime(int pLevel, GameMode pGameMode) {
  const float level = static_cast<float>(pLevel);
  switch (pGameMode) {
    case GameMode::kMode1:
      return std::max(30.0f, 200.0f + level * -0.4f);
    case GameMode::kMode2:
      return std::max(3.0f, 20.0f + level * -0.05f);
    default:
      return std::max(3.0f, 10.0f + level * -0.05f);
  }
}

void GameData::UploadGameCenterLevel(int /*pLevel*/, GameMode /*pGameMode*/) {}

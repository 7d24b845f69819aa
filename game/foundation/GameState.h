#pragma once

#include <cstdint>

// Where the game is: only kInGamePlay lets the board, timers, input and HUD buttons act.
enum class GameState : std::int32_t {
  kInMenu = 0,
  kInGamePlay = 1,
  kInGamePause = 2,
  kGameWillOver = 3,
  kInGameOver = 4,
};

#pragma once

#include <cstdint>
#include <string>

// The three play modes; their enumerator names are part of the saved-progress keys.
enum class GameMode : std::int32_t {
  kMode1 = 1,
  kMode2 = 2,
  kMode3 = 3,
};

// The enumerator's name ("kMode2"), as used in the stored level keys; the number for any other value.
inline std::string GameModeName(GameMode pMode) {
  switch (pMode) {
    case GameMode::kMode1:
      return "kMode1";
    case GameMode::kMode2:
      return "kMode2";
    case GameMode::kMode3:
      return "kMode3";
  }
  return std::to_string(static_cast<std::int32_t>(pMode));
}

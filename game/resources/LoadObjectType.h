#pragma once

#include <cstdint>
#include <string>

// The kinds of object the play scene's factory makes; each name is also its template's file name.
enum class LoadObjectType : std::int32_t {
  LLK = 0,
  LLKCircle = 1,
  LLKBomb = 2,
  LLKLine = 3,
  LLKLinePoint = 4,
  GamePause = 5,
  GameOver = 6,
  ComboText = 7,
  // The number of kinds; it has no template.
  kEnd = 8,
};

// The enumerator's name ("LLKCircle"); "kEnd" for anything outside the kinds.
inline std::string LoadObjectTypeName(LoadObjectType pType) {
  switch (pType) {
    case LoadObjectType::LLK:
      return "LLK";
    case LoadObjectType::LLKCircle:
      return "LLKCircle";
    case LoadObjectType::LLKBomb:
      return "LLKBomb";
    case LoadObjectType::LLKLine:
      return "LLKLine";
    case LoadObjectType::LLKLinePoint:
      return "LLKLinePoint";
    case LoadObjectType::GamePause:
      return "GamePause";
    case LoadObjectType::GameOver:
      return "GameOver";
    case LoadObjectType::ComboText:
      return "ComboText";
    case LoadObjectType::kEnd:
      break;
  }
  return "kEnd";
}

#pragma once

#include <cstdint>
#include <string>

// The game's sound clips; each name is also the clip's file name under "Sound/".
enum class SoundType : std::int32_t {
  Button01 = 0,
  Choose = 1,
  Combo = 2,
  Disappear1 = 3,
  GL_Bk = 4,
  GL_Fail = 5,
  GL_Win = 6,
  End = 7,
};

// The enumerator's name ("GL_Bk"), or "End" for anything outside the clips.
inline std::string SoundTypeName(SoundType pType) {
  switch (pType) {
    case SoundType::Button01:
      return "Button01";
    case SoundType::Choose:
      return "Choose";
    case SoundType::Combo:
      return "Combo";
    case SoundType::Disappear1:
      return "Disappear1";
    case SoundType::GL_Bk:
      return "GL_Bk";
    case SoundType::GL_Fail:
      return "GL_Fail";
    case SoundType::GL_Win:
      return "GL_Win";
    case SoundType::End:
      break;
  }
  return "End";
}

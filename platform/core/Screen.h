#pragma once

namespace platform {

// The size in pixels of the screen the game sees.
class Screen {
 public:
  static int Width();
  static int Height();
  // Height over width, in single precision: the game's layout thresholds are compared against it.
  static float Aspect();
};

}  // namespace platform

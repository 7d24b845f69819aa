#pragma once

namespace platform {

// The size in pixels of the screen the game sees.
class Screen {
 public:
  static int Width();
  static int Height();
};

}  // namespace platform

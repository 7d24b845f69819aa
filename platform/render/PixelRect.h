#pragma once

namespace platform {

// A rectangle of pixels, origin at the top-left.
struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

}  // namespace platform

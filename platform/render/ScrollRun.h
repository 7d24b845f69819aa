#pragma once

#include <cstddef>

#include "platform/render/PixelRect.h"

namespace platform {

// The copies of a frame that show a scrolling list (ScrollView): they move as one with the list.
struct ScrollRun {
  // The viewport on the screen, in pixels.
  PixelRect viewport;
  // Where the list's origin lies on the screen (pixels, y down).
  float origin = 0;
  // The frame's copies that draw the list, [begin, end).
  std::size_t begin = 0;
  std::size_t end = 0;
};

}  // namespace platform

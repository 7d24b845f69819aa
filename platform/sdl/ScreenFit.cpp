/*
 * Fits a shape's aspect into a window by comparing widths at full height.
 */
#include "platform/sdl/ScreenFit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace platform {

ScreenSize LargestOfShape(ScreenSize pixels, ScreenSize shape) {
  const double aspect = static_cast<double>(shape.width) / shape.height;
  const double width = pixels.height * aspect;
  if (std::abs(pixels.width - width) <= 1)
    return pixels;
  // A 1000x1000 window and a 9:16 shape give a width of 562.5, so 563x1000.
  if (pixels.width > width)
    return {std::max(1, static_cast<int>(std::lround(width))), pixels.height};
  return {pixels.width, std::max(1, static_cast<int>(std::lround(pixels.width / aspect)))};
}

}  // namespace platform

/*
 * Encloses a copy's float rectangle, turned or not, in a box of whole pixels.
 */
#include "platform/render/DrawCommand.h"

#include <algorithm>
#include <cmath>

namespace platform {

PixelRect DrawCommand::Bounds() const {
  float left = dest[0];
  float top = dest[1];
  float right = left + dest[2];
  float bottom = top + dest[3];
  if (degrees != 0) {
    const float px = left + pivot[0];
    const float py = top + pivot[1];
    // The pivot may lie outside the rectangle. A 30 by 40 copy turned about its top-left corner
    // has r = 50.
    const float r = std::hypot(std::max(px - left, right - px), std::max(py - top, bottom - py));
    left = px - r;
    right = px + r;
    top = py - r;
    bottom = py + r;
  }
  const int x = static_cast<int>(std::floor(left)) - 1;
  const int y = static_cast<int>(std::floor(top)) - 1;
  return {x, y, static_cast<int>(std::ceil(right)) + 1 - x, static_cast<int>(std::ceil(bottom)) + 1 - y};
}

}  // namespace platform

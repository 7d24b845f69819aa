#pragma once

#include <optional>
#include <vector>

#include "platform/render/PixelRect.h"

namespace platform {

// Gathers the rectangles where a frame differs from the one shown before into a few areas worth drawing
// again one by one: clipped to the screen, overlapping ones joined, at most kMaxAreas. Nothing when the
// areas would cover more than half the screen, where one whole drawing is as cheap.
class ChangedAreas {
 public:
  static constexpr std::size_t kMaxAreas = 8;

  static std::optional<std::vector<PixelRect>> Gather(const std::vector<PixelRect>& changed, int screenWidth,
                                                      int screenHeight);
};

}  // namespace platform

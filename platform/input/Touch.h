#pragma once

#include "platform/core/Math.h"

namespace platform {

enum class TouchPhase { kBegan, kMoved, kStationary, kEnded, kCanceled };

// One finger on the screen this frame, in screen pixels with the origin at the lower-left corner.
struct Touch {
  int fingerId = 0;
  Vec2 position;
  TouchPhase phase = TouchPhase::kBegan;
};

}  // namespace platform

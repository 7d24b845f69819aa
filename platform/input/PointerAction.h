#pragma once

#include "platform/core/Math.h"

namespace platform {

// One change of a pointer for the UI: a finger or the mouse's left button, in screen pixels with the
// origin at the lower-left corner.
struct PointerAction {
  enum class Kind { kMove, kDown, kUp, kCancel };
  Kind kind = Kind::kMove;
  int pointerId = 0;
  Vec2 screenPosition;
  // The mouse stays on the screen after a release and keeps hovering; a lifted finger is gone.
  bool isMouse = false;
};

}  // namespace platform

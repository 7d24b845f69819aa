#pragma once

#include "platform/core/Math.h"
#include "platform/input/InputEvent.h"

namespace platform {
class SdlPresentation;
}

namespace app {

// Injects mouse input the way SDL reports it in a window: the mouse event and, while the button is
// held, the same contact as a finger, so that touch-driven game code sees it too.
class MousePointer {
 public:
  explicit MousePointer(platform::SdlPresentation& presentation) : mPresentation(presentation) {}

  // kind is kMouseDown, kMouseMove or kMouseUp; the position is in screen pixels, origin lower-left.
  void Inject(platform::InputEvent::Kind kind, const platform::Vec2& screen);

 private:
  platform::SdlPresentation& mPresentation;
  bool mHeld = false;
};

}  // namespace app

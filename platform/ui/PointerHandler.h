#pragma once

#include "platform/core/Math.h"

namespace platform {

// Where a pointer is, in screen pixels with the origin at the lower-left corner.
struct PointerEvent {
  Vec2 screenPosition;
  int pointerId = 0;
};

// Implemented by components that want pointer events on their object. The event goes to the topmost
// object under the pointer whose image catches pointer events, and to the handlers on that object.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  virtual void OnPointerEnter(const PointerEvent&) {}
  virtual void OnPointerExit(const PointerEvent&) {}
};

}  // namespace platform

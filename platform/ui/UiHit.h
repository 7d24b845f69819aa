#pragma once

#include <optional>

#include "platform/core/Math.h"
#include "platform/ui/UiNode.h"

namespace platform {

class SceneObject;

// Questions about the current scene's UI that a pointer would answer, for input that reaches buttons
// without a pointer (keys, pads).
class UiHit {
 public:
  // Where the object is shown under a canvas, or nothing when it is not shown.
  static std::optional<UiNode> Find(const SceneObject& object);
  // The object that a pointer pressed at a canvas point would reach (the receiver of the topmost hit),
  // or nullptr.
  static SceneObject* ReceiverAt(const Vec2& canvasPoint);
};

}  // namespace platform

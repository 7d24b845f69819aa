#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace platform {
class SceneObject;
}

// A component that fits its child object "Child" to the canvas's aspect with one uniform scale.
class UIScale : public platform::Component {
 public:
  // Finds "Child" and scales it by the canvas's width over height.
  void OnFirstFrame() override;

 protected:
  // A point of the child's content in its parent's space: scaled by mScale, offset by the child's position.
  platform::Vec3 GetCanvasPoint(const platform::Vec3& pLocalPosition) const;

  // The child object "Child".
  platform::Ref<platform::SceneObject> mChild;
  // Uniform scale applied to mChild: 0.65, 0.7 or 1.0.
  float mScale = 0;
};

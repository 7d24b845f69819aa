#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {
class SceneObject;
}

// The focus mark of keyboard and pad play: four bright corner brackets round a rectangle, drawn above
// what they frame and never catching pointers. One look for the board's cursor and the panels' highlight.
class QZFocusFrame : public platform::Component {
 public:
  // A hidden frame object named "FocusFrame" under the parent, with its four corners.
  static QZFocusFrame* Create(platform::SceneObject& pParent);

  // Places the corners just outside a rectangle of this size (local units) centred on the object.
  void Fit(const platform::Vec2& pSize);
  // Shows the frame centred on the target (a child of it from now on), or hides it for nullptr.
  void ShowOn(platform::SceneObject* pTarget, const platform::Vec3& pLocalPosition,
              const platform::Vec2& pSize);

 private:
  void MakeCorners();
};

#pragma once

#include <vector>

#include "platform/core/Math.h"

namespace platform {

class Scene;
class SceneObject;

// An object under a canvas with its placement relative to the canvas root: position in canvas units,
// rotation about z in degrees counter-clockwise, and scale, each accumulated down the hierarchy (the
// canvas root's own transform is ignored: the canvas is the screen).
struct UiNode {
  SceneObject* object = nullptr;
  Vec2 position;
  float rotation = 0;
  Vec2 scale{1, 1};

  // A point of this object's local space in canvas units, and back (nothing for a zero scale).
  Vec2 ToCanvas(const Vec2& local) const;
  bool ToLocal(const Vec2& canvas, Vec2& local) const;
  // The child's placement from its local transform.
  UiNode Child(SceneObject& child) const;

  // Every object under an object with a Canvas, in drawing order: pre-order, later siblings after
  // earlier ones, only objects active in the hierarchy and not destroyed.
  static std::vector<UiNode> Collect(const Scene& scene);
};

// The angle in degrees, counter-clockwise, by which a rotation turns the x axis within the xy plane.
float RotationAboutZ(const Quat& rotation);

}  // namespace platform

/*
 * Flattens the usable objects under the scene's canvases into a list of placements in canvas
 * units. Collect descends from each root to the first Canvas on a branch, starts there from an
 * identity placement, and VisitUnder derives every child's placement from its parent's through
 * Child. ToCanvas applies a placement and ToLocal undoes it.
 */
#include "platform/ui/UiNode.h"

#include <cmath>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"

namespace platform {

namespace {

constexpr float kDegToRad = 0.017453292519943295f;
constexpr float kRadToDeg = 57.29577951308232f;

Vec2 Rotate(const Vec2& v, float degrees) {
  const float c = std::cos(degrees * kDegToRad);
  const float s = std::sin(degrees * kDegToRad);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

bool Usable(const SceneObject& object) {
  return object.ActiveSelf() && !object.IsDestroyed();
}

void VisitUnder(const UiNode& node, std::vector<UiNode>& out) {
  out.push_back(node);
  const auto children = node.object->Children();
  for (const auto& child : children) {
    // Skipping a child skips its whole subtree, so checking each object's own flag is enough.
    if (Usable(*child))
      VisitUnder(node.Child(*child), out);
  }
}

void FindCanvases(SceneObject& object, std::vector<UiNode>& out) {
  if (!Usable(object))
    return;
  if (object.GetComponent<Canvas>() != nullptr) {
    VisitUnder(UiNode{&object, {}, 0, {1, 1}}, out);
    // A canvas nested deeper is visited as an ordinary node, so nothing is listed twice.
    return;
  }
  const auto children = object.Children();
  for (const auto& child : children)
    FindCanvases(*child, out);
}

}  // namespace

float RotationAboutZ(const Quat& rotation) {
  const Vec3 axis = rotation.Rotate({1, 0, 0});
  // An x axis turned onto z, as by 90 degrees about y, has no direction in the plane; atan2 would
  // turn rounding noise into an angle.
  if (std::fabs(axis.x) < 1e-6f && std::fabs(axis.y) < 1e-6f)
    return 0;
  return std::atan2(axis.y, axis.x) * kRadToDeg;
}

Vec2 UiNode::ToCanvas(const Vec2& local) const {
  // Scale, then turn, then move: (1, 0) with scale 2, rotation 90 and position (10, 0) gives (10,
  // 2).
  const Vec2 turned = Rotate({local.x * scale.x, local.y * scale.y}, rotation);
  return {position.x + turned.x, position.y + turned.y};
}

bool UiNode::ToLocal(const Vec2& canvas, Vec2& local) const {
  if (std::fabs(scale.x) < 1e-9f || std::fabs(scale.y) < 1e-9f)
    return false;
  // Undoes the steps of ToCanvas in reverse order.
  const Vec2 turned = Rotate({canvas.x - position.x, canvas.y - position.y}, -rotation);
  local = {turned.x / scale.x, turned.y / scale.y};
  return true;
}

UiNode UiNode::Child(SceneObject& child) const {
  const Vec3& p = child.LocalPosition();
  const Vec3& s = child.LocalScale();
  return UiNode{&child,
                ToCanvas({p.x, p.y}),
                rotation + RotationAboutZ(child.LocalRotation()),
                {scale.x * s.x, scale.y * s.y}};
}

std::vector<UiNode> UiNode::Collect(const Scene& scene) {
  std::vector<UiNode> out;
  const auto& roots = scene.Roots();
  for (const auto& root : roots)
    FindCanvases(*root, out);
  return out;
}

}  // namespace platform

/*
 * Converts points between screen pixels, the world and a canvas of fixed height whose width
 * follows the screen. Init must run before the conversions and again after the screen size
 * changes, because they combine its stored width with the current screen size.
 */
#include "toolkit/QZCanvas.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"

float QZCanvas::kCanvasSizeX = 0;
float QZCanvas::kCanvasSizeY = 600;

void QZCanvas::Init() {
  const float width = static_cast<float>(platform::Screen::Width());
  const float height = static_cast<float>(platform::Screen::Height());
  // A 1920 x 1080 screen gives 600 * 1920 / 1080, about 1066.7 units.
  kCanvasSizeX = (kCanvasSizeY * width) / height;
}

platform::Vec3 QZCanvas::GetUIPointByScreenPoint(const platform::Vec3& pVec) {
  const float scale = kCanvasSizeX / static_cast<float>(platform::Screen::Width());
  // Subtracting half the canvas moves the origin from the corner to the centre: on 1920 x 1080,
  // pixel (1920, 1080) becomes about (533.3, 300).
  return {pVec.x * scale - kCanvasSizeX * 0.5f, pVec.y * scale - kCanvasSizeY * 0.5f, 0};
}

platform::Vec3 QZCanvas::GetScreenPointByUIPoint(const platform::Vec3& pVec) {
  // The height ratio here, the width ratio the other way: after Init the two agree.
  const float scale = static_cast<float>(platform::Screen::Height()) / kCanvasSizeY;
  return {(pVec.x + kCanvasSizeX * 0.5f) * scale, (pVec.y + kCanvasSizeY * 0.5f) * scale, 0};
}

platform::Vec3 QZCanvas::GetUIPointByWorldPoint(const platform::Vec3& pWorldPoint) {
  return GetUIPointByScreenPoint(platform::Camera::MainView().WorldToScreen(pWorldPoint));
}

platform::Vec3 QZCanvas::GetParentUIPointByChildUIPoint(const platform::SceneObject& pChild, int parentNum) {
  platform::Vec3 point = pChild.LocalPosition();
  const platform::SceneObject* current = &pChild;
  for (int level = 0; level < parentNum; ++level) {
    const platform::SceneObject* parent = current->Parent();
    if (parent == nullptr)
      break;
    // Each level scales first and then shifts: x 10 under a parent at 100 with scale 2 becomes
    // 120. The climb ends early at an object without a parent.
    point.x = parent->LocalPosition().x + point.x * parent->LocalScale().x;
    point.y = parent->LocalPosition().y + point.y * parent->LocalScale().y;
    current = parent;
  }
  return {point.x, point.y, pChild.LocalPosition().z};
}

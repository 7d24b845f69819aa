/*
 * Fits the child to the canvas by choosing one of three uniform scales from the aspect ratio.
 * GetCanvasPoint uses the same factor, so it needs OnFirstFrame to have run: until then mScale is
 * 0.
 */
#include "game/scene/UIScale.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "toolkit/QZCanvas.h"

void UIScale::OnFirstFrame() {
  mChild = Object().Find("Child");
  mScale = 0.65f;
  const float r = QZCanvas::kCanvasSizeX / QZCanvas::kCanvasSizeY;
  // Each bound is exclusive: 4:3 (1.33) gives 0.65, 3:2 (1.5) gives 0.7 and 16:9 (1.78) gives 1.0.
  if (r < 1.4f) {
    mScale = 0.65f;
  } else if (r < 1.55f) {
    mScale = 0.7f;
  } else {
    mScale = 1.0f;
  }
  platform::SceneObject* child = mChild.Get();
  if (child == nullptr) {
    platform::Log::Error("UIScale: '" + Object().PathName() + "' has no child named Child to scale.");
    return;
  }
  child->SetLocalScale({mScale, mScale, mScale});
}

platform::Vec3 UIScale::GetCanvasPoint(const platform::Vec3& pLocalPosition) const {
  const platform::SceneObject* child = mChild.Get();
  const platform::Vec3 offset = child != nullptr ? child->LocalPosition() : platform::Vec3{};
  return {pLocalPosition.x * mScale + offset.x, pLocalPosition.y * mScale + offset.y,
          pLocalPosition.z * mScale + offset.z};
}

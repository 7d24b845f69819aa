#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/CameraView.h"

namespace platform {

// An orthographic camera at its object's world position; world-space sprites are drawn through the
// main camera, below the UI. See CameraView for the projection.
//
// Settings: "orthographicSize" (half the screen's height in world units).
class Camera : public Component {
 public:
  void Configure(const Settings& settings) override;

  // The view of this camera onto the current screen.
  CameraView View() const;
  Vec3 WorldToScreen(const Vec3& world) const { return View().WorldToScreen(world); }
  Vec3 ScreenToWorld(const Vec3& screen) const { return View().ScreenToWorld(screen); }

  // The first camera, in hierarchy order, on an object active in the hierarchy; or nullptr.
  static Camera* Main();
  // The main camera's view, or the implicit default camera's when there is none.
  static CameraView MainView();

  float mOrthographicSize = CameraView::kDefaultHalfHeight;
};

}  // namespace platform

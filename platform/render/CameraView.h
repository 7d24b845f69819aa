#pragma once

#include "platform/core/Math.h"

namespace platform {

// An orthographic view along +z onto a screen: the camera's position is the screen's centre, the
// screen's height spans twice `halfHeight` world units, and the screen has its origin at the lower-left
// corner. A projected point's z is its depth in front of the camera: the point's z minus the camera's.
// The camera's rotation plays no part.
struct CameraView {
  // Where the implicit camera stands when the scene has none: the depth of the plane z = 0 is 10.
  static constexpr Vec3 kDefaultPosition{0, 0, -10};
  static constexpr float kDefaultHalfHeight = 300;

  Vec3 position = kDefaultPosition;
  float halfHeight = kDefaultHalfHeight;
  int screenWidth = 540;
  int screenHeight = 960;

  float PixelsPerUnit() const;
  Vec3 WorldToScreen(const Vec3& world) const;
  Vec3 ScreenToWorld(const Vec3& screen) const;
};

}  // namespace platform

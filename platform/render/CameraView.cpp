/*
 * Converts between world and screen coordinates with one scale for both axes; the two conversions
 * are inverses.
 */
#include "platform/render/CameraView.h"

namespace platform {

float CameraView::PixelsPerUnit() const {
  // The floors prevent a division by zero here and in ScreenToWorld. The defaults give 960 / (2 *
  // 300) = 1.6 pixels per unit.
  const float half = halfHeight > 1e-6f ? halfHeight : 1e-6f;
  return static_cast<float>(screenHeight > 0 ? screenHeight : 1) / (2.0f * half);
}

Vec3 CameraView::WorldToScreen(const Vec3& world) const {
  const float k = PixelsPerUnit();
  return {(world.x - position.x) * k + static_cast<float>(screenWidth) * 0.5f,
          (world.y - position.y) * k + static_cast<float>(screenHeight) * 0.5f, world.z - position.z};
}

Vec3 CameraView::ScreenToWorld(const Vec3& screen) const {
  const float k = PixelsPerUnit();
  return {(screen.x - static_cast<float>(screenWidth) * 0.5f) / k + position.x,
          (screen.y - static_cast<float>(screenHeight) * 0.5f) / k + position.y, screen.z + position.z};
}

}  // namespace platform

#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

// The root of a UI tree. Its descendants are laid out in canvas units: 600 units span the screen's
// height, the width follows the aspect, and the origin is the screen's centre.
class Canvas : public Component {
 public:
  static constexpr float kHeightUnits = 600;

  // Canvas units per screen pixel for the current screen.
  static float UnitsPerPixel();
  // The canvas width in units for the current screen.
  static float Width();
  // Screen pixels (origin lower-left) to canvas units (origin at the centre), and back.
  static Vec2 ScreenToCanvas(const Vec2& screen);
  static Vec2 CanvasToScreen(const Vec2& canvas);
  // The same for a screen of the given size in pixels.
  static Vec2 ScreenToCanvas(const Vec2& screen, int screenWidth, int screenHeight);
  static Vec2 CanvasToScreen(const Vec2& canvas, int screenWidth, int screenHeight);
};

}  // namespace platform

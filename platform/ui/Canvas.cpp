/*
 * Converts between screen pixels and canvas units, whose origin is the screen's centre and whose
 * height is kHeightUnits at every screen size. The overloads without a size ask CurrentScreen for
 * the engine's and pass it to the ones that do the arithmetic.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/Engine.h"

namespace platform {

namespace {

// Without a running engine the default screen stands in, so conversions never divide by zero.
void CurrentScreen(int& width, int& height) {
  if (Engine::HasCurrent()) {
    width = Engine::Current().ScreenWidth();
    height = Engine::Current().ScreenHeight();
  } else {
    const EngineOptions defaults;
    width = defaults.screenWidth;
    height = defaults.screenHeight;
  }
  // An engine may also report a size below one, and the callers divide by the height.
  if (width < 1)
    width = 1;
  if (height < 1)
    height = 1;
}

}  // namespace

float Canvas::UnitsPerPixel() {
  int width = 0;
  int height = 0;
  CurrentScreen(width, height);
  return kHeightUnits / static_cast<float>(height);
}

float Canvas::Width() {
  int width = 0;
  int height = 0;
  CurrentScreen(width, height);
  // The width follows the screen's shape: 540 by 960 gives 0.5625 of kHeightUnits.
  return kHeightUnits * static_cast<float>(width) / static_cast<float>(height);
}

Vec2 Canvas::ScreenToCanvas(const Vec2& screen) {
  int width = 0;
  int height = 0;
  CurrentScreen(width, height);
  return ScreenToCanvas(screen, width, height);
}

Vec2 Canvas::CanvasToScreen(const Vec2& canvas) {
  int width = 0;
  int height = 0;
  CurrentScreen(width, height);
  return CanvasToScreen(canvas, width, height);
}

Vec2 Canvas::ScreenToCanvas(const Vec2& screen, int screenWidth, int screenHeight) {
  const float w = static_cast<float>(screenWidth > 0 ? screenWidth : 1);
  const float h = static_cast<float>(screenHeight > 0 ? screenHeight : 1);
  const float units = kHeightUnits / h;
  // One factor serves both axes, so shapes are not stretched. On a 540 by 960 screen, (270, 960)
  // becomes (0, kHeightUnits / 2); y keeps its direction.
  return {(screen.x - w * 0.5f) * units, (screen.y - h * 0.5f) * units};
}

Vec2 Canvas::CanvasToScreen(const Vec2& canvas, int screenWidth, int screenHeight) {
  const float w = static_cast<float>(screenWidth > 0 ? screenWidth : 1);
  const float h = static_cast<float>(screenHeight > 0 ? screenHeight : 1);
  const float pixels = h / kHeightUnits;
  // The exact reverse: scale first, then move the origin back from the centre to the corner.
  return {canvas.x * pixels + w * 0.5f, canvas.y * pixels + h * 0.5f};
}

}  // namespace platform

#pragma once

#include "platform/core/Math.h"

namespace platform {
class SceneObject;
}

// The reference canvas: 600 units high, as wide as the screen's aspect gives, origin at the screen's
// centre. Converts points between screen pixels, world space and canvas units.
class QZCanvas {
 public:
  QZCanvas() = delete;

  // Canvas width in canvas units; 0 until Init has run.
  static float kCanvasSizeX;
  // Canvas height in canvas units.
  static float kCanvasSizeY;

  // Derives the canvas width from the current screen size.
  static void Init();
  // A screen point in pixels (origin lower-left) as a canvas point; its z is ignored and the result's is 0.
  static platform::Vec3 GetUIPointByScreenPoint(const platform::Vec3& pVec);
  // A canvas point as a screen point in pixels, z = 0.
  static platform::Vec3 GetScreenPointByUIPoint(const platform::Vec3& pVec);
  // A world point as a canvas point, seen through the scene's main camera.
  static platform::Vec3 GetUIPointByWorldPoint(const platform::Vec3& pWorldPoint);
  // The child's local position lifted through parentNum ancestors (rotations ignored, z kept): with 1,
  // a tile's centre in the space that holds the board.
  static platform::Vec3 GetParentUIPointByChildUIPoint(const platform::SceneObject& pChild, int parentNum);
};

#pragma once

#include <optional>

#include "platform/input/Keys.h"

namespace platform {

// Turns a stick's position into single pushes: one push when the stick leaves the dead zone along its
// dominant axis, and none again until it has come back near the centre, so a held stick moves once.
class StickPush {
 public:
  // A push needs this much of the full deflection along one axis.
  static constexpr float kPressAt = 0.5f;
  // The stick counts as back at the centre below this on both axes.
  static constexpr float kReleaseBelow = 0.3f;

  // x to the right, y upwards, each in [-1, 1]. Returns the push this position makes, if any.
  std::optional<PadButton> Update(float x, float y);

 private:
  bool mPushed = false;
};

}  // namespace platform

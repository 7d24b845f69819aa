/*
 * Latches after one push and reports nothing until both axes fall below the release threshold.
 */
#include "platform/input/StickPush.h"

#include <cmath>

namespace platform {

std::optional<PadButton> StickPush::Update(float x, float y) {
  const float ax = std::fabs(x);
  const float ay = std::fabs(y);
  if (mPushed) {
    if (ax < kReleaseBelow && ay < kReleaseBelow)
      mPushed = false;
    return std::nullopt;
  }
  if (ax < kPressAt && ay < kPressAt)
    return std::nullopt;
  mPushed = true;
  // On a tie the horizontal axis wins: (0.6, 0.6) gives kStickRight.
  if (ax >= ay)
    return x > 0 ? PadButton::kStickRight : PadButton::kStickLeft;
  return y > 0 ? PadButton::kStickUp : PadButton::kStickDown;
}

}  // namespace platform

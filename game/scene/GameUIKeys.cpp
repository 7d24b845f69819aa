/*
 * Maps this frame's keys and pad presses to one button number, trying the pause keys first and
 * then the rows of kButtons in order. Row n stands for button n + 1, so pad X together with key 3
 * gives 2.
 */
#include "game/scene/GameUIKeys.h"

#include "platform/input/Input.h"

namespace {

using platform::Input;
using platform::Key;
using platform::PadButton;

constexpr struct {
  Key digit;
  PadButton pad;
} kButtons[] = {{Key::k1, PadButton::kStart},
                {Key::k2, PadButton::kX},
                {Key::k3, PadButton::kY},
                {Key::k4, PadButton::kRightShoulder}};

}  // namespace

int GameUIKeys::PressedButton() {
  if (Input::EscapePressed() || Input::GetKeyDown(Key::kP))
    return 1;
  for (int n = 0; n < 4; ++n) {
    if (Input::GetKeyDown(kButtons[n].digit) || Input::GetPadButtonDown(kButtons[n].pad))
      return n + 1;
  }
  return 0;
}

/*
 * Reduces the keyboard, pad, touches and mouse to one step, confirm, back or pointer answer, asked
 * straight from Input at each call with nothing remembered in between.
 */
#include "toolkit/QZKeys.h"

#include "platform/input/Input.h"

namespace {

using platform::Input;
using platform::Key;
using platform::PadButton;

struct MoveKeys {
  QZKeys::Move move;
  Key arrow;
  Key letter;
  PadButton dpad;
  PadButton stick;
};

// The order of the rows is the priority when several are pressed in one frame: up and left
// together give kUp, as GetMove returns at the first match.
constexpr MoveKeys kMoves[] = {
    {QZKeys::Move::kUp, Key::kUp, Key::kW, PadButton::kDpadUp, PadButton::kStickUp},
    {QZKeys::Move::kDown, Key::kDown, Key::kS, PadButton::kDpadDown, PadButton::kStickDown},
    {QZKeys::Move::kLeft, Key::kLeft, Key::kA, PadButton::kDpadLeft, PadButton::kStickLeft},
    {QZKeys::Move::kRight, Key::kRight, Key::kD, PadButton::kDpadRight, PadButton::kStickRight},
};

}  // namespace

QZKeys::Move QZKeys::GetMove() {
  for (const MoveKeys& m : kMoves) {
    if (Input::GetKeyDown(m.arrow) || Input::GetKeyDown(m.letter) || Input::GetPadButtonDown(m.dpad) ||
        Input::GetPadButtonDown(m.stick))
      return m.move;
  }
  return Move::kNone;
}

bool QZKeys::IsConfirm() {
  return Input::GetKeyDown(Key::kEnter) || Input::GetKeyDown(Key::kSpace) ||
         Input::GetPadButtonDown(PadButton::kA);
}

bool QZKeys::IsBack() {
  return Input::EscapePressed() || Input::GetPadButtonDown(PadButton::kB);
}

bool QZKeys::IsPointerUsed() {
  for (const platform::Touch& touch : Input::Touches()) {
    // Only the start of a touch counts, so a finger left resting on the screen does not hide a key
    // highlight again on later frames.
    if (touch.phase == platform::TouchPhase::kBegan)
      return true;
  }
  for (int button = 0; button < 3; ++button) {
    if (Input::GetMouseButtonDown(button))
      return true;
  }
  return false;
}

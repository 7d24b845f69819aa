/*
 * Turns raw input into TouchMove calls once per frame, so that a subclass handles fingers and the
 * mouse through one override. OnFrame picks the source by GameDefine::kIsPlayOnPhone, and neither
 * source keeps state between frames.
 */
#include "game/scene/A_Touch.h"

#include "game/foundation/GameDefine.h"
#include "platform/input/Input.h"
#include "platform/input/Touch.h"

namespace {

constexpr int kBegan = 1;
constexpr int kMoved = 2;
constexpr int kEnded = 3;
constexpr int kLeftButton = 0;

}  // namespace

void A_Touch::OnFrame() {
  if (GameDefine::kIsPlayOnPhone) {
    TouchControll();
  } else {
    KeyboardControll();
  }
}

void A_Touch::TouchMove(const platform::Vec2& /*pVec*/, int /*pState*/) {}

void A_Touch::TouchControll() {
  for (const platform::Touch& touch : platform::Input::Touches()) {
    switch (touch.phase) {
      case platform::TouchPhase::kBegan:
        TouchMove(touch.position, kBegan);
        break;
      case platform::TouchPhase::kMoved:
        TouchMove(touch.position, kMoved);
        break;
      case platform::TouchPhase::kEnded:
        TouchMove(touch.position, kEnded);
        break;
      // A resting or cancelled finger makes no call, so a receiver must not count on a 3 after
      // each 1.
      case platform::TouchPhase::kStationary:
      case platform::TouchPhase::kCanceled:
        break;
    }
  }
}

void A_Touch::KeyboardControll() {
  const platform::Vec2 position = platform::Input::MousePosition();
  // The press is tested first: if the button reads as both pressed and held in a frame, the
  // contact starts with 1, not 2.
  if (platform::Input::GetMouseButtonDown(kLeftButton)) {
    TouchMove(position, kBegan);
  } else if (platform::Input::GetMouseButton(kLeftButton)) {
    TouchMove(position, kMoved);
  } else if (platform::Input::GetMouseButtonUp(kLeftButton)) {
    TouchMove(position, kEnded);
  }
}

/*
 * Folds input events into state that game code polls, and into an ordered list of pointer changes
 * for the UI. NewFrame clears what lasts one frame, Feed applies events one at a time, and the
 * getters read the result. Held buttons and the mouse position survive NewFrame. Feed does not
 * consult WaitsForNextFrame, so the caller has to ask first and keep such an event back itself.
 */
#include "platform/input/InputState.h"

#include <algorithm>

namespace platform {

namespace {
bool ValidButton(int button) {
  return button >= 0 && button < InputState::kMouseButtons;
}
}  // namespace

void InputState::NewFrame() {
  // Finished touches go before the loop below, which would otherwise turn them stationary and keep
  // a lifted finger in the list.
  std::erase_if(mTouches, [](const Touch& t) {
    return t.phase == TouchPhase::kEnded || t.phase == TouchPhase::kCanceled;
  });
  for (Touch& t : mTouches)
    t.phase = TouchPhase::kStationary;
  // mHeld is left alone, so a button stays held across frames until its release is fed.
  mDown.fill(false);
  mUp.fill(false);
  mEscape = false;
  mLeftForeground = false;
  mWheel = 0;
  mKeysDown.reset();
  mPadDown.reset();
  mPointerActions.clear();
  mReleased = false;
}

// For down, up, down in one frame, the second down waits; feeding it would turn the same finger's
// kEnded back into kBegan. mReleased is shared, so a release by one finger also holds back a press
// by another.
bool InputState::WaitsForNextFrame(const InputEvent& event) const {
  return mReleased &&
         (event.kind == InputEvent::Kind::kMouseDown || event.kind == InputEvent::Kind::kFingerDown);
}

void InputState::Feed(const InputEvent& event) {
  using Kind = InputEvent::Kind;
  switch (event.kind) {
    case Kind::kFingerDown: {
      Touch* touch = FindTouch(event.id);
      if (touch == nullptr) {
        mTouches.push_back({event.id, event.position, TouchPhase::kBegan});
      } else {
        *touch = {event.id, event.position, TouchPhase::kBegan};
      }
      // Finger events flagged fromMouse update the touches but add no pointer action; the mouse
      // cases add their own under kMousePointerId.
      if (!event.fromMouse)
        AddPointer(PointerAction::Kind::kDown, event.id, event.position, false);
      break;
    }
    case Kind::kFingerMove: {
      Touch* touch = FindTouch(event.id);
      // A late move for an unknown or finished finger is dropped, so it cannot revive the touch.
      if (touch == nullptr || touch->phase == TouchPhase::kEnded || touch->phase == TouchPhase::kCanceled)
        break;
      touch->position = event.position;
      // A finger that came down this frame keeps reporting the beginning.
      if (touch->phase != TouchPhase::kBegan)
        touch->phase = TouchPhase::kMoved;
      if (!event.fromMouse)
        AddPointer(PointerAction::Kind::kMove, event.id, event.position, false);
      break;
    }
    case Kind::kFingerUp:
    case Kind::kFingerCancel: {
      Touch* touch = FindTouch(event.id);
      if (touch == nullptr)
        break;
      const bool cancel = event.kind == Kind::kFingerCancel;
      touch->position = event.position;
      // The touch stays listed until NewFrame so that its end can be read. A down and up in one
      // frame leave only kEnded here, while the pointer list keeps both.
      touch->phase = cancel ? TouchPhase::kCanceled : TouchPhase::kEnded;
      mReleased = true;
      if (!event.fromMouse) {
        AddPointer(cancel ? PointerAction::Kind::kCancel : PointerAction::Kind::kUp, event.id, event.position,
                   false);
      }
      break;
    }
    case Kind::kMouseDown:
      mMousePosition = event.position;
      if (!ValidButton(event.id))
        break;
      mHeld[event.id] = true;
      mDown[event.id] = true;
      if (event.id == 0)
        AddPointer(PointerAction::Kind::kDown, kMousePointerId, event.position, true);
      break;
    case Kind::kMouseUp:
      mMousePosition = event.position;
      if (!ValidButton(event.id))
        break;
      // A release without a press (the press went to another window) still reads as a release.
      mHeld[event.id] = false;
      mUp[event.id] = true;
      mReleased = true;
      // Only button 0 acts as a UI pointer; the others just set flags.
      if (event.id == 0)
        AddPointer(PointerAction::Kind::kUp, kMousePointerId, event.position, true);
      break;
    case Kind::kMouseMove:
      mMousePosition = event.position;
      AddPointer(PointerAction::Kind::kMove, kMousePointerId, event.position, true);
      break;
    case Kind::kMouseWheel:
      // Turns add up within a frame: 1, 1 and -1 read as 1.
      mWheel += event.position.y;
      break;
    case Kind::kEscape:
      mEscape = true;
      break;
    case Kind::kLeftForeground:
      mLeftForeground = true;
      break;
    case Kind::kKeyDown:
      // std::bitset::set throws on an index out of range, so unknown ids are dropped first.
      if (event.id >= 0 && event.id < static_cast<int>(Key::kCount))
        mKeysDown.set(static_cast<std::size_t>(event.id));
      break;
    case Kind::kPadButtonDown:
      if (event.id >= 0 && event.id < static_cast<int>(PadButton::kCount))
        mPadDown.set(static_cast<std::size_t>(event.id));
      break;
    case Kind::kScreenshot:
    case Kind::kQuit:
      break;
  }
}

bool InputState::GetMouseButtonDown(int button) const {
  return ValidButton(button) && mDown[button];
}
bool InputState::GetMouseButton(int button) const {
  return ValidButton(button) && mHeld[button];
}
bool InputState::GetMouseButtonUp(int button) const {
  return ValidButton(button) && mUp[button];
}

bool InputState::GetKeyDown(Key key) const {
  return mKeysDown.test(static_cast<std::size_t>(key));
}
bool InputState::GetPadButtonDown(PadButton button) const {
  return mPadDown.test(static_cast<std::size_t>(button));
}

// The pointer refers into mTouches and is valid only until the vector next grows or erases.
Touch* InputState::FindTouch(int fingerId) {
  const auto it =
      std::find_if(mTouches.begin(), mTouches.end(), [&](const Touch& t) { return t.fingerId == fingerId; });
  return it == mTouches.end() ? nullptr : &*it;
}

void InputState::AddPointer(PointerAction::Kind kind, int id, const Vec2& position, bool isMouse) {
  mPointerActions.push_back({kind, id, position, isMouse});
}

}  // namespace platform

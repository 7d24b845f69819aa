#pragma once

#include <array>
#include <bitset>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/InputEvent.h"
#include "platform/input/Keys.h"
#include "platform/input/PointerAction.h"
#include "platform/input/Touch.h"

namespace platform {

// The input of one frame: the touches with their phases, the mouse buttons (held, went down, went up),
// the mouse position and wheel, the escape and left-foreground flags, the keys and pad buttons that went
// down, and the pointer changes for the UI in the order they happened. Feed it the frame's events after
// NewFrame; "this frame" flags last until the next NewFrame.
class InputState {
 public:
  static constexpr int kMouseButtons = 3;
  // The pointer id the mouse uses for the UI; fingers use their own ids.
  static constexpr int kMousePointerId = -1;

  // Starts a frame: ended and cancelled touches go, the others become stationary, per-frame flags clear.
  void NewFrame();
  // Whether the event belongs to the next frame: a press after a release this frame. The frame's flags
  // hold one tap, so a slow frame that got two quick taps would otherwise lose the first.
  bool WaitsForNextFrame(const InputEvent& event) const;
  void Feed(const InputEvent& event);

  const std::vector<Touch>& Touches() const { return mTouches; }
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButton(int button) const;
  bool GetMouseButtonUp(int button) const;
  Vec2 MousePosition() const { return mMousePosition; }
  bool EscapePressed() const { return mEscape; }
  bool LeftForeground() const { return mLeftForeground; }
  bool GetKeyDown(Key key) const;
  bool GetPadButtonDown(PadButton button) const;
  // The wheel's turn this frame in notches, positive away from the player.
  float MouseWheel() const { return mWheel; }
  const std::vector<PointerAction>& PointerActions() const { return mPointerActions; }

 private:
  Touch* FindTouch(int fingerId);
  void AddPointer(PointerAction::Kind kind, int id, const Vec2& position, bool isMouse);

  std::vector<Touch> mTouches;
  std::array<bool, kMouseButtons> mHeld{};
  std::array<bool, kMouseButtons> mDown{};
  std::array<bool, kMouseButtons> mUp{};
  Vec2 mMousePosition;
  bool mEscape = false;
  bool mLeftForeground = false;
  float mWheel = 0;
  std::bitset<static_cast<std::size_t>(Key::kCount)> mKeysDown;
  std::bitset<static_cast<std::size_t>(PadButton::kCount)> mPadDown;
  std::vector<PointerAction> mPointerActions;
  bool mReleased = false;
};

}  // namespace platform

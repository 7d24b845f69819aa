#pragma once

#include "platform/core/Math.h"

namespace platform {

// One input event in the engine's terms, independent of the backend that produced it.
struct InputEvent {
  enum class Kind {
    kFingerDown,
    kFingerMove,
    kFingerUp,
    kFingerCancel,
    kMouseDown,
    kMouseUp,
    kMouseMove,
    // The back key or Escape.
    kEscape,
    // The screenshot key.
    kScreenshot,
    // A key went down; the id is a Key.
    kKeyDown,
    // A game controller button went down, or its left stick made a push; the id is a PadButton.
    kPadButtonDown,
    // The window was closed.
    kQuit,
    // The application left the foreground: its window or page was hidden, minimised or lost the keyboard
    // focus, or the phone sent it to the background.
    kLeftForeground,
    // The mouse wheel turned; position.y is the turn in notches, positive away from the player.
    kMouseWheel,
  };
  Kind kind = Kind::kMouseMove;
  // The finger for finger events, the button (0 left, 1 right, 2 middle) for mouse buttons.
  int id = 0;
  // Screen pixels, origin at the lower-left corner.
  Vec2 position;
  // A finger the backend made up from the mouse: it counts as a touch but not as a UI pointer, which
  // the mouse itself already is.
  bool fromMouse = false;
};

}  // namespace platform

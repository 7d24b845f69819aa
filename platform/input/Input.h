#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/input/Keys.h"
#include "platform/input/Touch.h"

namespace platform {

class InputState;

// This frame's input for game code. Positions are screen pixels with the origin at the lower-left
// corner. Without an input source (unit tests without a presentation) there are no touches and no
// buttons.
class Input {
 public:
  static std::vector<Touch> Touches();
  static int TouchCount();
  // Mouse button 0 is the left one; 1 right, 2 middle.
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);
  static Vec2 MousePosition();
  // The mouse wheel's turn this frame in notches, positive away from the player (scrolling up).
  static float MouseWheel();
  // The back key or Escape went down this frame.
  static bool EscapePressed();
  // The application left the foreground this frame (another app or tab, a minimised or unfocused
  // window), however often and whatever came back after it within the frame.
  static bool LeftForeground();
  // The key went down this frame (key repeats do not count).
  static bool GetKeyDown(Key key);
  // The button of any game controller went down, or the left stick made that push, this frame.
  static bool GetPadButtonDown(PadButton button);

  // The state the facade reads, or nullptr; not owned, must outlive its use.
  static void SetSource(const InputState* state);
  static const InputState* Source();
};

}  // namespace platform

#pragma once

// The keys and pad buttons that press the bottom bar's buttons in play: Escape (or the phone's back
// key), P and pad Start the pause button; 1 to 4 the buttons in order (pause, reshuffle, magnifier,
// bomb), as do pad Start, X, Y and the right shoulder.
class GameUIKeys {
 public:
  GameUIKeys() = delete;

  // The button (1 pause, 2 reshuffle, 3 magnifier, 4 bomb) that this frame's keys press, the lowest
  // when several do; 0 for none.
  static int PressedButton();
};

#pragma once

// What this frame's keys and pad buttons ask for, the same on every screen: a step of the focus, a
// press of what is focused, or back. Arrows, WASD, the D-pad and left-stick pushes step; Enter, Space
// and pad A press; Escape (or the phone's back key) and pad B go back.
class QZKeys {
 public:
  QZKeys() = delete;

  enum class Move { kNone, kUp, kDown, kLeft, kRight };

  // The first step asked for this frame, or kNone.
  static Move GetMove();
  static bool IsConfirm();
  static bool IsBack();
  // A finger touched down or a mouse button went down this frame: the player uses a pointer.
  static bool IsPointerUsed();
};

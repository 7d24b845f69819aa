#pragma once

namespace platform {

// The keyboard keys the engine reports, beside Escape and the screenshot key, which have events of their
// own. Letters and digits are the keys of the main block.
enum class Key { kUp, kDown, kLeft, kRight, kW, kA, kS, kD, kEnter, kSpace, kP, kM, k1, k2, k3, k4, kCount };

// Game controller buttons in the standard controller layout, and the four pushes of the left stick: a
// stick push is one press each time the stick leaves its dead zone in that direction.
enum class PadButton {
  kA,
  kB,
  kX,
  kY,
  kBack,
  kGuide,
  kStart,
  kLeftStick,
  kRightStick,
  kLeftShoulder,
  kRightShoulder,
  kDpadUp,
  kDpadDown,
  kDpadLeft,
  kDpadRight,
  kStickUp,
  kStickDown,
  kStickLeft,
  kStickRight,
  kCount
};

}  // namespace platform

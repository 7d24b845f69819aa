#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

class LLKManager;
class QZFocusFrame;

// The board's focus cursor for keyboard and pad play: the arrows, WASD, the D-pad and the left stick move
// it one cell at a time over the playable area, and Enter, Space or pad A taps the focused cell through
// the play scene's touch input. It appears at the first such key (on the selected tile, else the board's
// centre) and hides when a pointer is used. Acts only in play; lives on the board's object.
class LLKFocus : public platform::Component {
 public:
  void OnCreate() override;
  void OnFrame() override;

  // The play scene's cursor, or none.
  static platform::Ref<LLKFocus> pInstance;
  // The focused cell; meaningful while mIsShow.
  int mX = 0;
  int mY = 0;
  bool mIsShow = false;

 private:
  void Show(const LLKManager& pBoard);
  void Place(LLKManager& pBoard);
  // The focused cell's centre in screen pixels (origin lower-left).
  platform::Vec2 CellOnScreen(const LLKManager& pBoard) const;

  platform::Ref<QZFocusFrame> mFrame;
};

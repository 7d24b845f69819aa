#pragma once

#include "game/scene/A_Touch.h"

// The play scene's touch input: a contact on a tile selects it, links it with the selected tile, or
// moves the selection to it. Acts only in play.
class LLKTouch : public A_Touch {
 public:
  // Touch input has nothing to scale.
  void OnFirstFrame() override;
  // A finger's tap at a screen point in pixels (origin lower-left): its press, then its release.
  void TapAt(const platform::Vec2& pVec);

 protected:
  // Begin, move and end are handled alike: a drag onto a tile counts as a tap on it.
  void TouchMove(const platform::Vec2& pVec, int pState) override;
};

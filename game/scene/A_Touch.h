#pragma once

#include "game/scene/UIScale.h"
#include "platform/core/Math.h"

// Polls the touches (on a phone) or the left mouse button (elsewhere) once per frame and reports each
// contact through TouchMove: 1 when it begins, 2 while it moves or is held, 3 when it ends.
class A_Touch : public UIScale {
 public:
  // Polls in every game state; the receiver decides what a contact means now.
  void OnFrame() override;

 protected:
  // One contact at a screen point in pixels (origin lower-left); nothing here.
  virtual void TouchMove(const platform::Vec2& pVec, int pState);

 private:
  void TouchControll();
  void KeyboardControll();
};

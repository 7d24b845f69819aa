#pragma once

#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Tween.h"

namespace platform {
class Image;
class SceneObject;
}  // namespace platform

// One tile of the board: its cell, its fruit kind and the view of both (the "Frame" and "Fruit"
// children of its template). The board keeps the rules; the tile shows one cell.
class LLK : public platform::Component {
 public:
  // Column of the tile's cell.
  int mX = 0;
  // Row of the tile's cell; row 0 is the top.
  int mY = 0;
  // Fruit kind 1 … 18; 0 once removed. Kept equal to the board's cell value.
  int mState = 0;

 private:
  platform::Ref<platform::SceneObject> mFrame;
  platform::Ref<platform::SceneObject> mFruit;
  platform::Ref<platform::Image> mImage;
  // The running selection pop, if any.
  std::optional<platform::TweenHandle> mTween;

 public:
  // Finds the "Frame" and "Fruit" children and the fruit's image.
  void OnCreate() override;
  void OnDestroy() override;

  // Places the tile on its cell and shows the kind.
  void InitFruit(int x, int y, int pState);
  // Shows a new kind; kind 0 hides the tile for good.
  void ChangeState(int pState);
  // The selection pop: the fruit from 0.85 up to 1.2 and back to unit scale in 0.2 s, restarted if running.
  void PlayScaleAnimation();
  // Stops the pop and leaves the fruit at unit scale.
  void CancelSelect();
  // Clears the kind and destroys the tile's object; the board has already let go of the tile.
  void RemoveSelf();

 private:
  std::string GetFruitName() const;
  void ScaleAnimationOver();
  void KillTween();
};

/*
 * Keeps one tile's picture in step with its kind and runs its selection pop. The board creates the
 * tile, calls InitFruit with cell and kind, and later PlayScaleAnimation, CancelSelect or
 * RemoveSelf. Sprites come from the board registered with GameLayer, so that must be in place
 * before a kind is shown.
 */
#include "game/board/LLK.h"

#include "game/board/LLKManager.h"
#include "game/foundation/GameDefine.h"
#include "game/scene/GameLayer.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "toolkit/QZNumberText.h"

void LLK::OnCreate() {
  mFrame = Object().Find("Frame");
  mFruit = Object().Find("Fruit");
  mImage = mFruit ? mFruit->GetComponent<platform::Image>() : nullptr;
  if (!mFrame || !mFruit || !mImage) {
    platform::Log::Error("LLK: the tile '" + Object().PathName() + "' lacks its Frame or its Fruit image.");
  }
}

void LLK::OnDestroy() {
  KillTween();
}

void LLK::InitFruit(int x, int y, int pState) {
  mX = x;
  mY = y;
  ChangeState(pState);
}

void LLK::ChangeState(int pState) {
  // Set first, because GetFruitName builds the name from mState.
  mState = pState;
  if (pState != 0) {
    GameLayer* layer = GameLayer::GetInstance();
    LLKManager* board = layer != nullptr ? layer->mLLKManager.Get() : nullptr;
    if (board == nullptr) {
      platform::Log::Error("LLK: no board to take the fruit image " + GetFruitName() + " from.");
    }
    if (mImage)
      mImage->mSprite = board != nullptr ? board->GetSprite(GetFruitName()) : nullptr;
    return;
  }
  if (mFrame)
    mFrame->SetActive(false);
  if (mFruit)
    mFruit->SetActive(false);
}

void LLK::PlayScaleAnimation() {
  // A pop still running would go on scaling the same fruit alongside the new one.
  KillTween();
  if (!mFruit)
    return;
  mFruit->SetLocalScale(GameDefine::kScaleOne * 0.85f);
  mTween = platform::TweenSequence(*mFruit)
               .ScaleTo(GameDefine::kScaleOne * 1.2f, 0.1, platform::Ease::kLinear)
               .ScaleTo(GameDefine::kScaleOne, 0.1, platform::Ease::kLinear)
               .OnComplete([self = platform::Ref<LLK>(this)] {
                 if (self)
                   self->ScaleAnimationOver();
               })
               .Play();
}

void LLK::CancelSelect() {
  KillTween();
  if (mFruit)
    mFruit->SetLocalScale(GameDefine::kScaleOne);
}

void LLK::RemoveSelf() {
  mState = 0;
  KillTween();
  Object().Destroy();
}

std::string LLK::GetFruitName() const {
  // Must build the same name that LLKManager::InitFruitSprite uses as its key, or GetSprite finds
  // nothing.
  return "GL_Num01_" + QZFormatD2(mState);
}

void LLK::ScaleAnimationOver() {
  mTween.reset();
}

void LLK::KillTween() {
  if (!mTween)
    return;
  mTween->Kill();
  mTween.reset();
}

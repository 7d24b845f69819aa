/*
 * Loads a numbered run of sprites and shows them in turn in the object's Image. RunAnimate
 * collects the frames through loader callbacks, and the callback that completes the set stores the
 * timing and switches play on. OnFrame then advances mCurrentFrame until the plays are used up.
 */
#include "toolkit/QZAnimate.h"

#include "game/foundation/GameDefine.h"
#include "game/resources/QZLoader.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "toolkit/QZNumberText.h"

namespace {

const char* const kAnimateFolder = "Assets/GameRes/Sprite/Animate/";

}  // namespace

void QZAnimate::OnFrame() {
  // Returning before the time is added means a pause doesn't count towards the current frame.
  if (GameDefine::kGameState == GameState::kInGamePause || !mIsAblePlay || !mImage || mSpriteList.empty()) {
    return;
  }
  mTimeIndex += platform::Time::DeltaTime();
  if (mTimeIndex < mTimeVar)
    return;
  mCurrentFrame += 1;
  if (mCurrentFrame >= static_cast<int>(mSpriteList.size())) {
    mCurrentFrame = 0;
    // A play is counted when the index wraps. With mRepeatNum 2 the first wrap leaves 1 and shows
    // frame 0 again; the second leaves 0 and ends the run.
    if (mRepeatNum > 0) {
      mRepeatNum -= 1;
      if (mRepeatNum == 0) {
        // The last frame stays on screen when the object is kept.
        if (mIsRemove) {
          Object().Destroy();
        } else {
          mIsAblePlay = false;
        }
        return;
      }
    }
  }
  mImage->mSprite = mSpriteList[mCurrentFrame];
  // The surplus is dropped, so each frame lasts at least mTimeVar.
  mTimeIndex = 0;
}

void QZAnimate::Preload(const std::string& pName, int pFrameNum) {
  for (int i = 1; i <= pFrameNum; ++i) {
    QZLoader::LoadAsync<platform::Sprite>(kAnimateFolder + pName + QZFormatD2(i), ".png",
                                          [](const std::shared_ptr<const platform::Sprite>&) {});
  }
}

void QZAnimate::RunAnimate(const std::string& pName, int pFrameNum, float pTimeVar, int pReapeatNum,
                           bool pIsRemove) {
  // With the list emptied, OnFrame stands still until frames arrive, and a pFrameNum of 0 leaves
  // nothing to play.
  mSpriteList.clear();
  mFrameNum = pFrameNum;
  for (int i = 1; i <= pFrameNum; ++i) {
    QZLoader::LoadAsync<platform::Sprite>(
        kAnimateFolder + pName + QZFormatD2(i), ".png",
        [this, pName, pTimeVar, pIsRemove, pReapeatNum](std::shared_ptr<const platform::Sprite> obj) {
          mSpriteList.push_back(std::move(obj));
          // Only the last callback gets past this: with three frames, list sizes 1 and 2 return
          // here. Empty entries count too, so a frame that isn't found doesn't hold up the start.
          if (static_cast<int>(mSpriteList.size()) != mFrameNum)
            return;
          mIsAllSpriteLoaded = true;
          mIsAblePlay = true;
          mTimeVar = pTimeVar;
          mTimeIndex = 0;
          mCurrentFrame = 0;
          mIsRemove = pIsRemove;
          mRepeatNum = pReapeatNum;
          mImage = Object().GetComponent<platform::Image>();
          // Play is already switched on here, but OnFrame also checks mImage and so does nothing
          // without one.
          if (!mImage) {
            platform::Log::Error("QZAnimate: '" + Object().PathName() + "' has no Image to play " + pName +
                                 " in.");
            return;
          }
          mImage->mSprite = mSpriteList[0];
        });
  }
}

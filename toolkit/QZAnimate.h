#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Sprite.h"

namespace platform {
class Image;
}

// Plays numbered frames ("<name>01", "<name>02", …) in the image on its object, a given number of
// times or endlessly, and can remove the object at the end. Stands still while the game is paused.
class QZAnimate : public platform::Component {
 public:
  void OnFrame() override;

  // Loads the pFrameNum frames of pName and starts them, one every pTimeVar seconds; the first frame is
  // shown before this returns. pReapeatNum 0 or less loops for ever; pIsRemove destroys the object
  // when the last play ends.
  void RunAnimate(const std::string& pName, int pFrameNum, float pTimeVar, int pReapeatNum, bool pIsRemove);
  // Reads the frames of pName ahead, so that starting them later reads no file.
  static void Preload(const std::string& pName, int pFrameNum);

 private:
  // The frames in load order; a frame the loader did not find is an empty entry.
  std::vector<std::shared_ptr<const platform::Sprite>> mSpriteList;
  float mTimeVar = 0;
  bool mIsAblePlay = false;
  // Seconds since the last frame change.
  float mTimeIndex = 0;
  int mCurrentFrame = 0;
  // Plays left, the current one included; 0 or less is endless.
  int mRepeatNum = 1;
  bool mIsRemove = false;
  platform::Ref<platform::Image> mImage;
  int mFrameNum = 0;
  bool mIsAllSpriteLoaded = false;
};

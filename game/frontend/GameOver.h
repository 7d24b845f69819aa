#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Tween.h"

namespace platform {
class SceneObject;
}

// The panel at the end of a level: title, best combo, play time, score and stars, the win reward, an
// entrance animation, then the way back to the menu and on to the same or the next level.
class GameOver : public platform::Component {
 public:
  void OnDestroy() override;

  // Makes the panel under the play scene's canvas and starts it; once per level end.
  static void Create(bool pIsWin);

  // The level was won.
  bool mIsWin = false;
  // The panel's child "Board", which holds every other part.
  platform::Ref<platform::SceneObject> mBoard;
  // The animation step now running.
  platform::TweenHandle mTween;
  std::vector<platform::Ref<platform::SceneObject>> mGreyStarList;
  std::vector<platform::Ref<platform::SceneObject>> mYellowStarList;
  // The title image "Title".
  platform::Ref<platform::SceneObject> mTitle;
  // The buttons act only once the entrance animation has ended.
  bool mIsAbleClickButton = false;
  // The board's resting scale.
  platform::Vec3 mScale{1, 1, 1};
  // The next star to animate.
  int mStarIndex = 0;
  // Panels whose entrance animation has ended; nothing reads it.
  static int kShowAdNum;

 private:
  void ClickButton(int pID);
  void InitGameOver(bool pIsWin);
  // Key and pad play over the buttons; back goes to the menu.
  void InitKeyFocus(std::vector<platform::Ref<platform::SceneObject>> pButtons);
  // After the daily puzzle: the share button in place of the next level and the retry, added to pButtons.
  void InitShare(std::vector<platform::Ref<platform::SceneObject>>& pButtons);
  // Shares the day's result and tells where it went.
  void ClickShare();
  void InitImage();
  void InitText();
  void InitStars();
  void ShowReward();
  void BoardScale();
  void BoardScaleOver();
  void StarScale();
  void ShowTitle();
  void TitleScaleOver();
  void ShowAd();
  void KillTween();

  // The board's descendant at a path; logs and gives nullptr when the template lacks it.
  platform::SceneObject* BoardChild(const std::string& pPath) const;
  void SetImage(const std::string& pChildPath, const std::string& pSpritePath) const;
  static int StarsWon();
};

#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Sprite.h"
#include "platform/core/Tween.h"

namespace platform {
class SceneObject;
}

// The menu scene's root: three mode buttons that start the play scene at the mode's highest unlocked
// level, the sound switch, a leaderboard button shown only in an iOS build, and the tap prompt.
class MainMenu : public platform::Component {
 public:
  // Start-up, buttons, captions and the sound picture.
  void OnCreate() override;
  // The clearing curtain (except for the first menu of the process), the background fit and the prompt.
  void OnFirstFrame() override;
  // The back key (or pad B) quits the game.
  void OnFrame() override;
  void OnDestroy() override;

  // The current menu, or nullptr.
  static MainMenu* GetIntance();
  // Callback of the mode buttons; pID is the mode.
  void ClickPlay(int pID);
  // Press handler of the sound button: flips and stores the sound switch.
  void ClickSound();
  // Callback of the leaderboard button; only the click sound.
  void ClickGameCenter(int pID);
  // False while a dialog is shown or once a mode has been chosen.
  bool IsAbleClickButton() const;

  // The menu of the current scene.
  static platform::Ref<MainMenu> pIntance;
  // Cleared by the first mode choice, so that one menu starts one game.
  bool mIsButtonAble = true;
  // Nothing uses it.
  static int mShowNum;
  // The running tap-prompt animation.
  platform::TweenHandle mTween;
  platform::Ref<platform::SceneObject> mSoundButton;
  // The leaderboard button.
  platform::Ref<platform::SceneObject> mGameCenterButton;
  // Nothing assigns it.
  platform::Ref<platform::SceneObject> mTitle;
  // The tap prompt: the scene's object "Tap", when there is one.
  platform::Ref<platform::SceneObject> mTap;
  // Pictures of the sound button while sound is on and off.
  std::shared_ptr<const platform::Sprite> mSoundOn;
  std::shared_ptr<const platform::Sprite> mSoundOff;
  // True until the first menu of the process has shown its first frame.
  static bool mIsFirstEnterMenu;

 private:
  void UpdateSoundSprite();
  void SetButtonAble();
  void WordScale();
  void KillTween();
  // Debug routine: unlocks levels 421 in every mode, logs every level's time and adds 5000 magnifiers.
  void Test();

  void InitModeButton(int pID, bool pIsEnlarged);
  // Key and pad play: the buttons in order and M for the sound switch.
  void InitKeyFocus();
  void FixedBk();

  friend struct MainMenuInspector;
};

#pragma once

#include "platform/core/Component.h"
#include "platform/core/DateTime.h"
#include "platform/core/Ref.h"

namespace platform {
class Image;
class SceneObject;
class Text;
}  // namespace platform

// The play scene's HUD: the top bar with the level number and the time bar, the bottom bar with the
// pause and prop buttons and their counters. It runs the level timer and rates a won level.
class GameUI : public platform::Component {
 public:
  // Registers with the root and builds the top and bottom bars.
  void OnFirstFrame() override;
  // In play: pauses as the pause button does when the application left the foreground or escape was
  // pressed; otherwise advances the level timer, and a bar that runs out loses the level.
  void OnFrame() override;

  // Shows a magnifier count (smaller type above 999).
  void UpdateMagnifierNumText(int pNum);
  // Refills the time bar after a removal in the per-pair modes; nothing in kMode1.
  void ResetGameTime();
  // Rates a won level: writes the root's mStarsNum and mScore.
  void ComputeStarNum();

 private:
  // The time bar's fill image.
  platform::Ref<platform::Image> mFill;

 public:
  // Seconds of play in this level; never reset during the level.
  float mGameTimeIndex = 0;
  // Magnifiers and bombs spent in this level; the daily puzzle's result reports them.
  int mMagnifierUseNum = 0;
  int mBombUseNum = 0;

 private:
  // Seconds used on the current time bar.
  float mProgressBarTimeIndex = 0;
  int mBombPropNum = 2;
  int mRefreshPropNum = 1;
  platform::Ref<platform::Text> mRefreshPropNumText;
  platform::Ref<platform::Text> mMagnifierPropNumText;
  platform::Ref<platform::Text> mBombPropNumText;

  void ClickButton(int pID);
  // Presses a bar button (1 to 4) through its click, when a finger could press it now.
  void PressBarButton(int pID);
  float GetProgressBarTotalTime() const;
  void Test();
  void InitTopUI();
  // The top bar's word and date for the daily puzzle, in place of the level's.
  static void ShowDay(platform::SceneObject& pBar, const platform::DateTime& pDay);
  void InitBottomUI();

  // The state dump and the tests read the private timer and counts.
  friend struct GameUIInspector;
};

#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Tween.h"
#include "toolkit/QZCallBack.h"

// The animated button: an optional breathing idle loop, a squash-and-stretch press with the click
// sound, and delivery of the button's identifier to one callback, at the click or once the press has
// played out. Both animations run on real time, so buttons still respond during a pause.
//
// Settings: "mIsIdle" (bool), "mSpeed" (float).
class QZActionUI : public platform::Component {
 public:
  void Configure(const platform::Settings& settings) override;
  void OnFirstFrame() override;
  void OnDestroy() override;

  // Registers the callback and hooks the click of the button control on the same object; every call
  // adds one more click handler.
  void InitButton(QZCallBack pEvent, int pID, bool pIsExcuteRightNow);

  // Whether the idle loop starts on the first frame.
  bool mIsIdle = false;
  // Factor on every step duration of the press animation.
  float mSpeed = 1;
  QZCallBack mButtonEvent;
  int mID = 0;
  // The rest scale: the object's local scale on its first frame.
  platform::Vec3 mScale{1, 1, 1};
  // The idle loop or press animation now running.
  platform::TweenHandle mTween;
  // True: the callback runs at the click; false: when the press animation completes.
  bool mIsExcuteRightNow = false;

 private:
  void Idle();
  void ClickButton();
  void ScaleOver();
  void KillTween();
};

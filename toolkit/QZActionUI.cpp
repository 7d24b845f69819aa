/*
 * Runs a button's scale animations and hands its identifier to the stored callback. InitButton
 * ties the click to ClickButton, which stops whatever tween is running, plays the press and leads
 * to ScaleOver on completion. Both animations share mTween and start from the rest scale in
 * mScale, so only one of them is tracked at a time. mIsExcuteRightNow decides which end of the
 * press delivers the callback.
 */
#include "toolkit/QZActionUI.h"

#include "game/resources/SoundManager.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"

namespace {

constexpr platform::Ease kEase = platform::Ease::kInOutSine;

}  // namespace

void QZActionUI::Configure(const platform::Settings& settings) {
  mIsIdle = settings.GetBool("mIsIdle", mIsIdle);
  mSpeed = settings.GetFloat("mSpeed", mSpeed);
}

void QZActionUI::OnFirstFrame() {
  // Must be read before Idle, which computes its stretches from this scale.
  mScale = Object().LocalScale();
  if (mIsIdle)
    Idle();
}

void QZActionUI::OnDestroy() {
  KillTween();
}

void QZActionUI::InitButton(QZCallBack pEvent, int pID, bool pIsExcuteRightNow) {
  // The click handler reads these fields when the click comes, so a later call changes what
  // handlers added earlier deliver. They are set even when the object has no Button.
  mButtonEvent = std::move(pEvent);
  mID = pID;
  mIsExcuteRightNow = pIsExcuteRightNow;
  platform::Button* button = Object().GetComponent<platform::Button>();
  if (button == nullptr) {
    platform::Log::Error("它没有Button!");
    return;
  }
  // The control may outlive this component; a stale handler must then do nothing.
  platform::Ref<QZActionUI> self(this);
  button->AddClickListener([self] {
    if (QZActionUI* ui = self.Get())
      ui->ClickButton();
  });
}

void QZActionUI::Idle() {
  const platform::Vec3 s = mScale;
  Object().SetLocalScale(s);
  platform::Ref<QZActionUI> self(this);
  // One breath is three steps of 0.6 s, 1.8 s in all: wider, taller, back to rest. The loop comes
  // from OnComplete calling Idle again.
  mTween = platform::TweenSequence(Object())
               .ScaleTo({1.0506f * s.x, s.y, s.z}, 0.6, kEase)
               .ScaleTo({s.x, 1.0505f * s.y, s.z}, 0.6, kEase)
               .ScaleTo(s, 0.6, kEase)
               .Unscaled()
               .OnComplete([self] {
                 if (QZActionUI* ui = self.Get())
                   ui->Idle();
               })
               .Play();
}

void QZActionUI::ClickButton() {
  SoundManager::PlayButtonSound();
  // This ends the idle loop for good, because nothing in the press starts Idle again.
  KillTween();
  const platform::Vec3 s = mScale;
  // A click may interrupt a stretch halfway; starting from rest keeps the distortion from carrying
  // over.
  Object().SetLocalScale(s);
  const float d = mSpeed;
  platform::Ref<QZActionUI> self(this);
  // The step factors add up to 0.55, so the press lasts 0.55 s at mSpeed 1 and 1.1 s at mSpeed 2:
  // a larger value is slower.
  mTween = platform::TweenSequence(Object())
               .ScaleTo({1.1f * s.x, s.y, s.z}, 0.05f * d, kEase)
               .ScaleTo({0.9f * s.x, 1.05f * s.y, s.z}, 0.15f * d, kEase)
               .ScaleTo(s, 0.15f * d, kEase)
               .ScaleTo({1.05f * s.x, s.y, s.z}, 0.05f * d, kEase)
               .ScaleTo(s, 0.05f * d, kEase)
               .ScaleTo({s.x, 1.02f * s.y, s.z}, 0.05f * d, kEase)
               .ScaleTo(s, 0.05f * d, kEase)
               .Unscaled()
               .OnComplete([self] {
                 if (QZActionUI* ui = self.Get())
                   ui->ScaleOver();
               })
               .Play();
  if (mIsExcuteRightNow && mButtonEvent) {
    // A copy: the receiver may destroy this button from inside the callback.
    const QZCallBack event = mButtonEvent;
    // Stays the last statement, since no member may be touched once the callback has destroyed the
    // button.
    event(mID);
  }
}

void QZActionUI::ScaleOver() {
  // The press has finished, so its handle is already spent; clearing it first keeps this safe when the
  // callback destroys the button.
  mTween = platform::TweenHandle();
  if (!mIsExcuteRightNow && mButtonEvent) {
    const QZCallBack event = mButtonEvent;
    event(mID);
  }
}

void QZActionUI::KillTween() {
  mTween.Kill();
  mTween = platform::TweenHandle();
}

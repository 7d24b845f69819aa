/*
 * Blinks the object's Text by switching the alpha of a colour remembered in OnCreate. BeginFlicker
 * only resets the counters and raises the flag; OnFrame does the toggling and ends the run after
 * kToggles, at least 2.8 s later. Without a Text the run still counts down, but nothing is drawn.
 */
#include "toolkit/QZFlicker.h"

#include "game/foundation/GameDefine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace {

constexpr float kToggleSeconds = 0.35f;
constexpr int kToggles = 8;

}  // namespace

void QZFlicker::OnCreate() {
  mText = Object().GetComponent<platform::Text>();
  if (!mText) {
    platform::Log::Error("QZFlicker on '" + Object().PathName() + "' has no Text");
    return;
  }
  mColor = mText->mColor;
}

void QZFlicker::OnFrame() {
  if (GameDefine::kGameState == GameState::kInGamePause || !mIsBeginFlicker)
    return;
  mFlickerTimeIndex += platform::Time::DeltaTime();
  if (mFlickerTimeIndex < kToggleSeconds)
    return;
  mFlickerTimeIndex = 0;
  mColor.a = mColor.a > 0.5f ? 0.0f : 1.0f;
  if (platform::Text* text = mText.Get())
    text->mColor = mColor;
  mFlickerNum += 1;
  if (mFlickerNum >= kToggles) {
    mIsBeginFlicker = false;
    mFlickerTimeIndex = 0;
    mFlickerNum = 0;
    // Eight toggles from opaque end opaque anyway, but a text that began at alpha 0.3 goes to 1
    // first and would end at 0.
    mColor.a = 1;
    if (platform::Text* text = mText.Get())
      text->mColor = mColor;
  }
}

void QZFlicker::BeginFlicker() {
  mIsBeginFlicker = true;
  mFlickerTimeIndex = 0;
  mFlickerNum = 0;
}

void QZFlicker::UpdateColor(const platform::Color& pColor) {
  if (platform::Text* text = mText.Get())
    text->mColor = pColor;
}

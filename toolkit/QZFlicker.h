#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

// Makes the text on its object blink: eight opacity toggles 0.35 s of game time apart, ending opaque.
// A run holds still while the game is paused.
class QZFlicker : public platform::Component {
 public:
  void OnCreate() override;
  void OnFrame() override;

  // Starts a blink run, or restarts the count of one that is running.
  void BeginFlicker();
  platform::Text* GetText() const { return mText.Get(); }

  platform::Ref<platform::Text> mText;
  bool mIsBeginFlicker = false;
  // Seconds of game time since the last toggle.
  float mFlickerTimeIndex = 0;
  // Toggles done in this run.
  int mFlickerNum = 0;
  // The text's colour as last set.
  platform::Color mColor;

 private:
  void UpdateColor(const platform::Color& pColor);
};

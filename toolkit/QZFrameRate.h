#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

// Shows the measured frame rate in its child text "FPS", refreshed every half second of game time.
class QZFrameRate : public platform::Component {
 public:
  void OnFirstFrame() override;
  void OnFrame() override;

  // The text of the child object "FPS".
  platform::Ref<platform::Text> mText;
  // Seconds of game time in the current window.
  float mTimeIndex = 0;
  // Frames in the current window.
  int mFrameNum = 0;
};

/*
 * Counts frames and their summed time, and writes the average rate to the "FPS" child text about
 * twice a second.
 */
#include "toolkit/QZFrameRate.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace {

constexpr float kWindowSeconds = 0.5f;

}  // namespace

void QZFrameRate::OnFirstFrame() {
  mText = Object().GetComponentAt<platform::Text>("FPS");
  if (!mText)
    platform::Log::Error("QZFrameRate on '" + Object().PathName() + "' has no child text FPS");
}

void QZFrameRate::OnFrame() {
  mTimeIndex += platform::Time::DeltaTime();
  mFrameNum += 1;
  if (mTimeIndex < kWindowSeconds)
    return;
  // The quotient is cut to a whole number and raised by one: 30 frames in 0.5 s show as 61.
  const int rate = static_cast<int>(static_cast<float>(mFrameNum) / mTimeIndex) + 1;
  if (platform::Text* text = mText.Get())
    text->mText = "FPS: " + std::to_string(rate);
  mTimeIndex = 0;
  mFrameNum = 0;
}

#include "platform/core/FramePacer.h"

#include <algorithm>

namespace platform {

namespace {

// The weight of the newest frame in the smoothed display interval.
constexpr double kSmoothing = 1.0 / 8;

double IntervalOf(int targetFrameRate) {
  return 1.0 / (targetFrameRate > 0 ? targetFrameRate : 60);
}

}  // namespace

std::optional<double> FramePacer::Frame(double nowSeconds, int targetFrameRate) {
  const double interval = IntervalOf(targetFrameRate);
  if (!mLastFrame) {
    // Until frames have been seen, the display is taken to run at the target.
    mDisplayInterval = interval;
  } else {
    // A long gap (frames the page missed, a hidden page, a stall) says little of the display's rate.
    const double gap = std::min({nowSeconds - *mLastFrame, 1.5 * mDisplayInterval, 2 * interval});
    mDisplayInterval += (gap - mDisplayInterval) * kSmoothing;
  }
  mLastFrame = nowSeconds;
  const bool followsDisplay = mDisplayInterval >= interval * (1 - kSameRate);
  if (mLastStep) {
    const double earliest =
        followsDisplay ? *mLastStep + interval * kShortestStep : mNextStep - interval * kTolerance;
    if (nowSeconds < earliest)
      return std::nullopt;
  }
  return Step(nowSeconds, interval, followsDisplay);
}

double FramePacer::StepNow(double nowSeconds, int targetFrameRate) {
  return Step(nowSeconds, IntervalOf(targetFrameRate), true);
}

double FramePacer::Step(double nowSeconds, double interval, bool restart) {
  const double elapsed = mLastStep ? std::max(0.0, nowSeconds - *mLastStep) : 0.0;
  mLastStep = nowSeconds;
  // On a faster display the schedule keeps its own beat, so that the steps average the target rate; a
  // schedule a whole interval behind (a stall) starts again from now.
  mNextStep = restart || mNextStep + interval <= nowSeconds ? nowSeconds + interval : mNextStep + interval;
  return elapsed;
}

}  // namespace platform

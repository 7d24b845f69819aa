#pragma once

#include <optional>

namespace platform {

// Chooses which of the display's frames step the game, so that it steps at its target rate whatever the
// display's refresh rate. A display no faster than the target steps on every frame, each step covering
// the real time since the last; a faster one steps on the frames that come one target interval apart, the
// others doing nothing. After a stall the game steps once and counts again from there instead of rushing.
class FramePacer {
 public:
  // A step may come this share of an interval early, so that a frame's jitter does not push it to the next.
  static constexpr double kTolerance = 1.0 / 8;
  // A display whose frames come at most this share of an interval faster than the target's steps on every
  // frame: one a little off 60 Hz would otherwise drop a frame every second or so.
  static constexpr double kSameRate = 0.03;
  // Steps in time with such a display are at least this share of an interval apart, so that a faster
  // display taken for one (after a few frames the page missed) cannot step on each of its frames.
  static constexpr double kShortestStep = 0.75;

  // The display frame shown at `nowSeconds`: the real seconds its step covers, or nothing when it does not
  // step. The first step covers no time.
  std::optional<double> Frame(double nowSeconds, int targetFrameRate);
  // A step that runs now whatever the schedule (the page is being hidden); the real seconds it covers.
  double StepNow(double nowSeconds, int targetFrameRate);

 private:
  double Step(double nowSeconds, double interval, bool restart);

  std::optional<double> mLastFrame;
  std::optional<double> mLastStep;
  double mNextStep = 0;
  // The display's frame interval, smoothed over the last few frames.
  double mDisplayInterval = 0;
};

}  // namespace platform

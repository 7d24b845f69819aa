#include "platform/render/DrawScale.h"

#include <algorithm>

namespace platform {

bool DrawScale::Step(double gapSeconds, Frame frame, int targetFrameRate) {
  if (gapSeconds <= 0 || gapSeconds > kPauseSeconds)
    return false;
  mShortest = mShortest > 0 ? std::min(mShortest, gapSeconds) : gapSeconds;
  mSinceCounted += gapSeconds;
  if (mSinceRaise >= 0)
    mSinceRaise += gapSeconds;
  if (frame != Frame::kPart)
    return false;
  const double interval = std::max(1.0 / (targetFrameRate > 0 ? targetFrameRate : 60), mShortest);
  const bool late = gapSeconds > kLate * interval;
  mLate.push_back(late);
  if (mLate.size() > static_cast<std::size_t>(kWindow))
    mLate.pop_front();
  const auto lateSteps = std::count(mLate.begin(), mLate.end(), true);
  if (lateSteps >= kLateSteps)
    return Lower();
  // Only the time around drawn steps counts as calm: an idle page tells nothing.
  mCalm = lateSteps > kCalmLateSteps ? 0 : mCalm + std::min(mSinceCounted, kCoverSeconds);
  mSinceCounted = 0;
  if (mCalm >= mCalmNeeded)
    return Raise();
  return false;
}

bool DrawScale::Lower() {
  mLate.clear();
  mCalm = 0;
  if (mLevel + 1 >= kScales.size())
    return false;
  ++mLevel;
  if (mSinceRaise >= 0 && mSinceRaise < kRelapseSeconds)
    mCalmNeeded = std::min(2 * mCalmNeeded, kLongestCalmSeconds);
  mSinceRaise = -1;
  return true;
}

bool DrawScale::Raise() {
  mCalm = 0;
  if (mLevel == 0)
    return false;
  --mLevel;
  mLate.clear();
  mSinceRaise = 0;
  return true;
}

}  // namespace platform

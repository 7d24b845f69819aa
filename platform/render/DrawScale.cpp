/*
 * Steers the drawing scale by feedback from step times. Step measures the gaps after partly
 * changed frames in display intervals, counts the late ones, and hands over to Lower when there
 * are too many or to Raise after enough calm. A change of level made by these or by DrawnByGpu
 * empties the gaps, so the new scale is judged only by steps taken at it. Saved and Restore carry
 * the level and the calm wait across runs.
 */
#include "platform/render/DrawScale.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <vector>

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
  // With a target of 60 and a shortest gap of 1/30 s the interval is 1/30 s, so a gap of 1/30 s
  // counts as 1.0 and is not late.
  const double interval = std::max(1.0 / (targetFrameRate > 0 ? targetFrameRate : 60), mShortest);
  mGaps.push_back(gapSeconds / interval);
  if (mGaps.size() > static_cast<std::size_t>(kSlowWindow))
    mGaps.pop_front();
  const auto isLate = [](double gap) { return gap > kLate; };
  const auto recent = mGaps.end() - std::min<std::ptrdiff_t>(std::ssize(mGaps), kWindow);
  const auto lateSteps = std::count_if(recent, mGaps.end(), isLate);
  // Where a GPU draws only the recent steps count; in software all those of the longer window do.
  const auto slowLateSteps = mOnGpu ? 0 : std::count_if(mGaps.begin(), mGaps.end(), isLate);
  if (lateSteps >= kLateSteps || slowLateSteps >= kSlowLateSteps)
    return Lower(MedianLateGap() >= kVeryLate ? 2 : 1);
  // Only the time around drawn steps counts as calm: an idle page tells nothing. A level up costs
  // nearly twice the pixels, so in software a page that misses frames now and then is not calm.
  const bool calm = lateSteps <= kCalmLateSteps && slowLateSteps <= kCalmLateSteps;
  // Three idle seconds before a counted step add only 0.25, and a step that is not calm starts the
  // wait over.
  mCalm = calm ? mCalm + std::min(mSinceCounted, kCoverSeconds) : 0;
  mSinceCounted = 0;
  if (mCalm >= (mOnGpu ? 1 : kSoftwareCalmTimes) * mCalmNeeded)
    return Raise();
  return false;
}

double DrawScale::MedianLateGap() const {
  std::vector<double> late;
  std::copy_if(mGaps.begin(), mGaps.end(), std::back_inserter(late), [](double gap) { return gap > kLate; });
  if (late.empty())
    return 0;
  // Six late gaps give index 3, the fourth shortest.
  std::nth_element(late.begin(), late.begin() + static_cast<std::ptrdiff_t>(late.size() / 2), late.end());
  return late[late.size() / 2];
}

void DrawScale::StartLow(double pixelsPerPoint) {
  mLevel = 0;
  // At 2 pixels per point 0.5 still gives 1.0 but 0.375 only 0.75, so the level stops at 2.
  while (mLevel < Lowest() && kScales[mLevel + 1] * pixelsPerPoint >= kSharpEnough)
    ++mLevel;
}

bool DrawScale::DrawnByGpu() {
  mOnGpu = true;
  if (mLevel <= Lowest())
    return false;
  mLevel = Lowest();
  mGaps.clear();
  mCalm = 0;
  return true;
}

bool DrawScale::Lower(std::size_t levels) {
  mGaps.clear();
  mCalm = 0;
  if (mLevel >= Lowest())
    return false;
  mLevel = std::min(mLevel + levels, Lowest());
  // Repeated relapses take the wait from 10 through 20, 40 and 80 to 160, where it stays.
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
  mGaps.clear();
  mSinceRaise = 0;
  return true;
}

std::string DrawScale::Saved() const {
  return std::to_string(mLevel) + " " + std::to_string(std::lround(mCalmNeeded));
}

bool DrawScale::Restore(std::string_view saved) {
  const char* const end = saved.data() + saved.size();
  std::size_t level = 0;
  long calm = 0;
  const auto [levelEnd, levelError] = std::from_chars(saved.data(), end, level);
  if (levelError != std::errc{} || levelEnd == end || *levelEnd != ' ')
    return false;
  const auto [calmEnd, calmError] = std::from_chars(levelEnd + 1, end, calm);
  // Both numbers are checked before either member is set, and text left over, as in "2 20x", is
  // refused.
  if (calmError != std::errc{} || calmEnd != end || level >= kScales.size() || calm < kCalmSeconds ||
      calm > kLongestCalmSeconds)
    return false;
  mLevel = level;
  mCalmNeeded = static_cast<double>(calm);
  return true;
}

}  // namespace platform

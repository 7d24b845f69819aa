#include "toolkit/QZScroller.h"

#include <algorithm>
#include <cmath>

namespace {

// Closer than this to its target a glide has arrived.
constexpr float kGlideArrived = 0.25f;

}  // namespace

void QZScroller::SetRange(float pMax) {
  mMax = std::max(pMax, 0.0f);
  mOffset = Clamped(mOffset);
  mTarget = Clamped(mTarget);
}

void QZScroller::Press(float pPosition, double pTime) {
  mIsDragging = true;
  mVelocity = 0;
  mIsGliding = false;
  mLastPosition = pPosition;
  mSamples.clear();
  mSamples.push_back({pTime, pPosition});
}

void QZScroller::Drag(float pPosition, double pTime) {
  if (!mIsDragging)
    return;
  // By the step since the last position, so that a finger turning back at an end moves the list at once.
  mOffset = Clamped(mOffset + (pPosition - mLastPosition));
  mLastPosition = pPosition;
  mSamples.push_back({pTime, pPosition});
  while (mSamples.size() > 2 && pTime - mSamples.front().time > kSampleSeconds)
    mSamples.pop_front();
}

void QZScroller::Release(double pTime) {
  if (!mIsDragging)
    return;
  mIsDragging = false;
  mVelocity = 0;
  // A finger that came to rest before it was lifted lets the list stop where it is.
  if (mSamples.size() < 2 || pTime - mSamples.back().time > kSampleSeconds / 2)
    return;
  const Sample& first = mSamples.front();
  const Sample& last = mSamples.back();
  const double span = last.time - first.time;
  if (span <= 0)
    return;
  const float speed = static_cast<float>((last.position - first.position) / span);
  if (std::abs(speed) >= kStopSpeed)
    mVelocity = std::clamp(speed, -kMaxSpeed, kMaxSpeed);
  mSamples.clear();
}

void QZScroller::Step(float pSeconds) {
  if (mIsDragging || pSeconds <= 0)
    return;
  if (mVelocity != 0) {
    // The exact distance of an exponentially slowing motion over the step, so the frame rate does not
    // change how far a fling goes.
    const float decay = std::exp(-kFriction * pSeconds);
    const float next = mOffset + mVelocity * (1 - decay) / kFriction;
    mVelocity *= decay;
    mOffset = Clamped(next);
    // An end stops the list dead: no bounce past it.
    if (mOffset != next || std::abs(mVelocity) < kStopSpeed)
      mVelocity = 0;
  }
  if (mIsGliding) {
    mOffset += (mTarget - mOffset) * (1 - std::exp(-kGlideRate * pSeconds));
    if (std::abs(mTarget - mOffset) < kGlideArrived) {
      mOffset = mTarget;
      mIsGliding = false;
    }
  }
}

void QZScroller::ScrollBy(float pDistance) {
  ScrollTo((mIsGliding ? mTarget : mOffset) + pDistance, true);
}

void QZScroller::ScrollTo(float pOffset, bool pIsGlide) {
  mVelocity = 0;
  mIsDragging = false;
  mTarget = Clamped(pOffset);
  mIsGliding = pIsGlide && mTarget != mOffset;
  if (!pIsGlide)
    mOffset = mTarget;
}

void QZScroller::Reveal(float pFrom, float pTo, float pWindow) {
  const float offset = mIsGliding ? mTarget : mOffset;
  if (pFrom < offset)
    ScrollTo(pFrom, true);
  else if (pTo > offset + pWindow)
    ScrollTo(pTo - pWindow, true);
}

float QZScroller::Clamped(float pOffset) const {
  return std::clamp(pOffset, 0.0f, mMax);
}

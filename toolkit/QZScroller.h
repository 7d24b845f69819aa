#pragma once

#include <deque>

// The scrolling of a long list, with the feel of a phone's lists: the content follows the finger, keeps
// the finger's speed when it is let go and slows down from there, and never moves past either end (no
// rubber band). Wheels and keys glide to a target instead. The offset is how far the list is scrolled
// from its top, in the caller's units; a finger moving up (towards larger positions) scrolls down.
class QZScroller {
 public:
  // Offsets from 0 to pMax (0 when the list fits); the offset and any target are kept inside.
  void SetRange(float pMax);
  float Range() const { return mMax; }

  // A finger came down at a position; whatever motion was going on stops.
  void Press(float pPosition, double pTime);
  // The finger is at a new position.
  void Drag(float pPosition, double pTime);
  // The finger was lifted; a quick last movement becomes a fling.
  void Release(double pTime);
  // Advances a fling or a glide by a frame's seconds.
  void Step(float pSeconds);

  // Glides by a distance from where a glide in progress is heading (a wheel's notches).
  void ScrollBy(float pDistance);
  // Glides to an offset, or jumps there.
  void ScrollTo(float pOffset, bool pIsGlide);
  // Scrolls the least that shows the span [pFrom, pTo] of the list in a window pWindow long.
  void Reveal(float pFrom, float pTo, float pWindow);

  float Offset() const { return mOffset; }
  // Units per second of a fling; 0 otherwise.
  float Velocity() const { return mVelocity; }
  bool IsDragging() const { return mIsDragging; }
  // A fling or a glide is under way.
  bool IsMoving() const { return mVelocity != 0 || mIsGliding; }

  // The fling slows by this factor per second: exp(-2), close to a phone's usual deceleration.
  static constexpr float kFriction = 2.0f;
  // Slower than this (units per second) a fling stops.
  static constexpr float kStopSpeed = 6.0f;
  // Faster than this a fling is capped.
  static constexpr float kMaxSpeed = 6000.0f;
  // Only the finger's movement in this last stretch of time counts for the fling's speed.
  static constexpr double kSampleSeconds = 0.1;
  // The fraction of the way to its target a glide covers in a second is 1 - exp(-kGlideRate).
  static constexpr float kGlideRate = 16.0f;

 private:
  struct Sample {
    double time;
    float position;
  };
  float Clamped(float pOffset) const;

  float mMax = 0;
  float mOffset = 0;
  float mVelocity = 0;
  bool mIsDragging = false;
  // The finger's last position.
  float mLastPosition = 0;
  std::deque<Sample> mSamples;
  bool mIsGliding = false;
  float mTarget = 0;
};

/*
 * Simulates playback by arithmetic on a shared clock, with no timer of its own. mPosition holds
 * the place in the clip at the clock reading mMark; Catch moves both forward, and the methods that
 * change state call it first so that elapsed time counts at the old pitch and loop flag.
 */
#include "platform/audio/SilentVoice.h"

#include <cmath>

namespace platform {

SilentVoice::SilentVoice(std::shared_ptr<const PlaybackClock> clock) : mClock(std::move(clock)) {
  mMark = mClock->seconds;
}

void SilentVoice::SetClip(const std::shared_ptr<const AudioClip>& clip) {
  if (clip == mClip)
    return;
  mClip = clip;
  // Like a real source, changing what it plays stops it.
  Stop();
  mDuration = clip ? clip->DurationSeconds() : 0.0;
}

void SilentVoice::SetLoop(bool loop) {
  Catch();
  mLoop = loop;
}

void SilentVoice::SetPitch(float pitch) {
  Catch();
  // A zero, negative or non-finite pitch becomes 0, which freezes the position while the voice
  // still counts as playing.
  mPitch = std::isfinite(pitch) && pitch > 0 ? pitch : 0.0f;
}

void SilentVoice::Play() {
  Catch();
  if (mDuration <= 0)
    return;
  mPlaying = true;
  mPosition = 0;
}

void SilentVoice::Stop() {
  Catch();
  mPlaying = false;
  mPosition = 0;
}

bool SilentVoice::IsPlaying() const {
  if (!mPlaying)
    return false;
  if (mLoop)
    return true;
  // Computed without moving the mark: a 2-second clip at pitch 2 is over after 1 second on the
  // clock.
  return mPosition + (mClock->seconds - mMark) * mPitch < mDuration;
}

void SilentVoice::Catch() {
  const double now = mClock->seconds;
  if (mPlaying) {
    mPosition += (now - mMark) * mPitch;
    if (mPosition >= mDuration) {
      if (mLoop) {
        // Keeps the overshoot: position 2.5 in a 2-second loop becomes 0.5.
        mPosition = std::fmod(mPosition, mDuration);
      } else {
        mPlaying = false;
        mPosition = 0;
      }
    }
  }
  mMark = now;
}

}  // namespace platform

#pragma once

#include <memory>

#include "platform/audio/PlaybackClock.h"
#include "platform/core/AudioService.h"

namespace platform {

// A voice that makes no sound but keeps the timing of a real one: it plays for the clip's duration
// divided by the pitch, measured on the device's playback clock, and forever while looping.
class SilentVoice final : public AudioVoice {
 public:
  explicit SilentVoice(std::shared_ptr<const PlaybackClock> clock);

  void SetClip(const std::shared_ptr<const AudioClip>& clip) override;
  void SetLoop(bool loop) override;
  void SetPitch(float pitch) override;
  void SetVolume(float) override {}
  void Play() override;
  void Stop() override;
  bool IsPlaying() const override;

 private:
  // Brings mPosition up to the clock, so that a change of pitch or loop applies from now on.
  void Catch();

  std::shared_ptr<const PlaybackClock> mClock;
  std::shared_ptr<const AudioClip> mClip;
  double mDuration = 0;
  bool mLoop = false;
  float mPitch = 1;
  bool mPlaying = false;
  // Seconds into the clip as of the clock reading mMark.
  double mPosition = 0;
  double mMark = 0;
};

}  // namespace platform

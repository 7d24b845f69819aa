#pragma once

#include <memory>

#include "platform/core/AudioClip.h"
#include "platform/core/Component.h"

namespace platform {

class AudioVoice;

// Plays one clip: loop flag, pitch, play from the start, stop, playing state. Without a sound device
// the source keeps the same semantics on a silent device, so IsPlaying runs out after the clip's
// duration divided by the pitch.
//
// Settings: "clip" (resource path), "loop" (bool), "pitch", "volume".
class AudioSource : public Component {
 public:
  AudioSource();
  ~AudioSource() override;
  void Configure(const Settings& settings) override;
  void OnDestroy() override;

  void SetClip(std::shared_ptr<const AudioClip> clip);
  const std::shared_ptr<const AudioClip>& Clip() const { return mClip; }
  void SetLoop(bool loop);
  bool Loop() const { return mLoop; }
  void SetPitch(float pitch);
  float Pitch() const { return mPitch; }
  void SetVolume(float volume);
  float Volume() const { return mVolume; }
  // Starts the clip from its beginning; a source that is playing starts over.
  void Play();
  void Stop();
  bool IsPlaying() const;

 private:
  std::shared_ptr<const AudioClip> mClip;
  bool mLoop = false;
  float mPitch = 1;
  float mVolume = 1;
  std::unique_ptr<AudioVoice> mVoice;
};

}  // namespace platform

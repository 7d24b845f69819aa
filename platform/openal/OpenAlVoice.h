#pragma once

#include <memory>

#include "platform/core/AudioService.h"
#include "platform/openal/OpenAlContext.h"

namespace platform {

// One AL source playing one AL buffer that holds the current clip. A voice whose setup failed, or
// that has no clip, stays silent and never plays.
class OpenAlVoice final : public AudioVoice {
 public:
  explicit OpenAlVoice(std::weak_ptr<OpenAlContext> context);
  ~OpenAlVoice() override;
  OpenAlVoice(const OpenAlVoice&) = delete;
  OpenAlVoice& operator=(const OpenAlVoice&) = delete;

  void SetClip(const std::shared_ptr<const AudioClip>& clip) override;
  void SetLoop(bool loop) override;
  void SetPitch(float pitch) override;
  void SetVolume(float volume) override;
  void Play() override;
  void Stop() override;
  bool IsPlaying() const override;

 private:
  // The context made current, or nullptr when the device is gone or this voice has no source.
  std::shared_ptr<OpenAlContext> Bind() const;
  bool Upload(const AudioClip& clip);

  std::weak_ptr<OpenAlContext> mContext;
  ALuint mSource = 0;
  ALuint mBuffer = 0;
  std::shared_ptr<const AudioClip> mClip;
  bool mHasSound = false;
};

}  // namespace platform

#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/AudioClip.h"

namespace platform {

// One voice of the sound output: a source with its buffer, or a silent stand-in; owned by an
// AudioSource.
class AudioVoice {
 public:
  virtual ~AudioVoice() = default;
  virtual void SetClip(const std::shared_ptr<const AudioClip>& clip) = 0;
  virtual void SetLoop(bool loop) = 0;
  virtual void SetPitch(float pitch) = 0;
  virtual void SetVolume(float volume) = 0;
  virtual void Play() = 0;
  virtual void Stop() = 0;
  virtual bool IsPlaying() const = 0;
};

// The process's sound output as the engine holds it; the audio backend provides it.
class AudioService {
 public:
  enum class Mode { kSpeakers, kLoopback };

  virtual ~AudioService() = default;
  virtual Mode ActiveMode() const = 0;
  virtual std::unique_ptr<AudioVoice> CreateVoice() = 0;
  // Loopback only: renders this many seconds of output (called once per frame with the frame's time).
  virtual void Render(double seconds) = 0;
  // Loopback only: the samples rendered by the last Render call, interleaved stereo 16-bit.
  virtual const std::vector<std::int16_t>& LastRendered() const = 0;
  virtual int SampleRate() const = 0;
};

// Opens the sound output; never fails, falling back to a silent output with the same timing. The audio
// backend defines it.
std::unique_ptr<AudioService> OpenAudioService(AudioService::Mode mode);

}  // namespace platform

#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/AudioClip.h"

namespace platform {

// One OpenAL source with its buffer; owned by an AudioSource.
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

// The process's sound output over OpenAL Soft. With a real device it plays to the speakers; without
// one (or when asked, as in tests and the headless mode) it renders into OpenAL Soft's loopback device
// in step with the frame loop, so playback advances exactly as it would be heard.
class AudioDevice {
 public:
  enum class Mode { kSpeakers, kLoopback };

  // Opens the device; kSpeakers falls back to kLoopback (with an error line) when there is no device.
  // Never fails: if OpenAL itself is unusable every voice is a silent stand-in with the same timing.
  explicit AudioDevice(Mode mode);
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  Mode ActiveMode() const;
  std::unique_ptr<AudioVoice> CreateVoice();
  // Loopback only: renders this many seconds of output (called once per frame with the frame's time).
  void Render(double seconds);
  // Loopback only: the samples rendered by the last Render call, interleaved stereo 16-bit.
  const std::vector<std::int16_t>& LastRendered() const;
  int SampleRate() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> mImpl;
};

}  // namespace platform

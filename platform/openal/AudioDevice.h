#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/AudioService.h"

namespace platform {

// The process's sound output over OpenAL Soft. With a real device it plays to the speakers; without
// one (or when asked, as in tests and the headless mode) it renders into OpenAL Soft's loopback device
// in step with the frame loop, so playback advances exactly as it would be heard.
class AudioDevice final : public AudioService {
 public:
  // Opens the device; kSpeakers falls back to kLoopback (with an error line) when there is no device.
  // Never fails: if OpenAL itself is unusable every voice is a silent stand-in with the same timing.
  explicit AudioDevice(Mode mode);
  ~AudioDevice() override;
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  Mode ActiveMode() const override;
  std::unique_ptr<AudioVoice> CreateVoice() override;
  void Render(double seconds) override;
  const std::vector<std::int16_t>& LastRendered() const override;
  int SampleRate() const override;

 private:
  struct Impl;
  std::unique_ptr<Impl> mImpl;
};

}  // namespace platform

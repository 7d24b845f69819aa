#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Decoded sound: interleaved signed 16-bit samples.
struct AudioClip {
  std::string path;
  int sampleRate = 44100;
  int channels = 1;
  std::vector<std::int16_t> samples;

  double DurationSeconds() const {
    return channels > 0 && sampleRate > 0 ? double(samples.size()) / channels / sampleRate : 0.0;
  }
};

}  // namespace platform

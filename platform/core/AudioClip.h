#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// Decoded sound: interleaved signed 16-bit samples.
struct AudioClip {
  std::string path;
  int sampleRate = 44100;
  int channels = 1;
  // The samples of a clip made in memory, which keeps them; empty for a clip read from a file.
  std::vector<std::int16_t> samples;
  // A clip read from a file keeps no samples, since the sound device that plays it holds its own copy:
  // this gives them, the ones read with the clip on the first call and the file decoded again after
  // (empty, with a log line, when that fails). None for a clip made in memory.
  std::function<std::vector<std::int16_t>()> reload;
  // Of a clip read from a file: how many samples `reload` gives.
  std::size_t fileSamples = 0;

  std::size_t SampleCount() const { return reload ? fileSamples : samples.size(); }
  double DurationSeconds() const {
    return channels > 0 && sampleRate > 0 ? double(SampleCount()) / channels / sampleRate : 0.0;
  }
};

}  // namespace platform

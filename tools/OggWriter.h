#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bake {

// Ogg Vorbis encoding of the baked sounds, for builds that ship compressed audio only.
class OggWriter {
 public:
  // Mono 16-bit samples as a complete Ogg Vorbis stream at a variable bit rate of the given quality
  // (libvorbis' scale, -0.1 to 1); the same input gives the same bytes. Empty when the encoder refuses.
  static std::string Encode(const std::vector<std::int16_t>& pSamples, int pRate, float pQuality);
};

}  // namespace bake

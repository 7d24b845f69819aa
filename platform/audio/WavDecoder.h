#pragma once

#include <optional>
#include <string>

#include "platform/core/AudioClip.h"

namespace platform {

// Reads WAV sounds, the uncompressed form of the game's clips.
class WavDecoder {
 public:
  // Plain PCM, 8 or 16 bits, mono or stereo; anything else is refused, with the reason, rather than
  // played as noise.
  static std::optional<AudioClip> Decode(const std::string& bytes, std::string& reason);
};

}  // namespace platform

#pragma once

#include <optional>
#include <string>

#include "platform/core/AudioClip.h"

namespace platform {

// Reads Ogg Vorbis sounds, the compressed form of the game's clips.
class VorbisDecoder {
 public:
  // The whole stream as interleaved 16-bit samples (mono or stereo); nothing, with the reason, when the
  // bytes are not a Vorbis stream this game can play or hold no sound.
  static std::optional<AudioClip> Decode(const std::string& bytes, std::string& reason);
};

}  // namespace platform

#pragma once

#include <optional>
#include <string>

#include "platform/core/AudioClip.h"

namespace platform {

// The forms a sound file comes in: WAV, or Ogg Vorbis where a build ships the compressed form.
enum class ClipFormat { kWave, kOggVorbis };

// The samples of a sound file of the given form; nothing, with the reason, when the bytes are not one
// the game can play. The audio layer defines it, so that the codecs stay out of the resource cache.
std::optional<AudioClip> DecodeClip(ClipFormat format, const std::string& bytes, std::string& reason);

}  // namespace platform

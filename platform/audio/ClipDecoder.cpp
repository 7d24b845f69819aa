/*
 * Sends Ogg Vorbis bytes to VorbisDecoder and any other format to WavDecoder, which fill in the
 * reason themselves.
 */
#include "platform/core/ClipDecoder.h"

#include "platform/audio/VorbisDecoder.h"
#include "platform/audio/WavDecoder.h"

namespace platform {

std::optional<AudioClip> DecodeClip(ClipFormat format, const std::string& bytes, std::string& reason) {
  return format == ClipFormat::kOggVorbis ? VorbisDecoder::Decode(bytes, reason)
                                          : WavDecoder::Decode(bytes, reason);
}

}  // namespace platform

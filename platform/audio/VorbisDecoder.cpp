/*
 * Decodes a complete Ogg Vorbis stream held in memory into one clip of interleaved 16-bit samples.
 * Decode opens the stream, checks channels and sample rate, then pulls samples in chunks until the
 * decoder gives no more. Failures return nothing and set `reason`, with Describe wording the
 * decoder's error codes.
 */
#include "platform/audio/VorbisDecoder.h"

#include <climits>
#include <memory>

#define STB_VORBIS_NO_PUSHDATA_API
#define STB_VORBIS_NO_STDIO
#include <stb_vorbis.h>

namespace platform {

namespace {

std::string Describe(int error) {
  switch (error) {
    case VORBIS_outofmem:
      return "out of memory";
    case VORBIS_unexpected_eof:
      return "truncated stream";
    case VORBIS_missing_capture_pattern:
      return "not an Ogg stream";
    case VORBIS_invalid_first_page:
    case VORBIS_invalid_setup:
    case VORBIS_invalid_stream_structure_version:
      return "not a Vorbis stream";
    case VORBIS_invalid_stream:
      return "damaged stream";
    default:
      return "cannot decode the stream (error " + std::to_string(error) + ")";
  }
}

}  // namespace

std::optional<AudioClip> VorbisDecoder::Decode(const std::string& bytes, std::string& reason) {
  // stb_vorbis takes the length as an int, so a larger size would not survive the cast below.
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    reason = "file too large";
    return std::nullopt;
  }
  int error = VORBIS__no_error;
  // The stream reads from `bytes` without copying them, so `bytes` must outlive it. The deleter
  // closes it on every return path.
  std::unique_ptr<stb_vorbis, void (*)(stb_vorbis*)> stream(
      stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                             static_cast<int>(bytes.size()), &error, nullptr),
      stb_vorbis_close);
  if (!stream) {
    reason = Describe(error);
    return std::nullopt;
  }
  const stb_vorbis_info info = stb_vorbis_get_info(stream.get());
  if (info.channels != 1 && info.channels != 2) {
    reason = "unsupported channel count " + std::to_string(info.channels);
    return std::nullopt;
  }
  if (info.sample_rate == 0 || info.sample_rate > static_cast<unsigned>(INT_MAX)) {
    reason = "invalid sample rate " + std::to_string(info.sample_rate);
    return std::nullopt;
  }
  AudioClip clip;
  clip.sampleRate = static_cast<int>(info.sample_rate);
  clip.channels = info.channels;
  constexpr std::size_t kChunkFrames = 4096;
  const std::size_t chunk = kChunkFrames * static_cast<std::size_t>(info.channels);
  // The length the last page gives is only a hint (a damaged stream may claim any), trusted up to ten
  // minutes so that a long clip is not copied as it grows.
  const std::size_t hint = stb_vorbis_stream_length_in_samples(stream.get());
  // At 44100 Hz the limit is 26,460,000 frames. The extra chunk leaves room for the last resize in
  // the loop, which grows the buffer before finding that the stream has ended. A larger hint only
  // skips the reservation.
  if (hint <= 600 * static_cast<std::size_t>(info.sample_rate))
    clip.samples.reserve(hint * static_cast<std::size_t>(info.channels) + chunk);
  std::size_t used = 0;
  for (;;) {
    clip.samples.resize(used + chunk);
    // The last argument counts shorts across all channels, but the result counts frames per
    // channel: a stereo call offers 8192 shorts and gets at most 4096 frames, and 100 frames move
    // `used` on by 200.
    const int frames = stb_vorbis_get_samples_short_interleaved(
        stream.get(), info.channels, clip.samples.data() + used, static_cast<int>(chunk));
    if (frames <= 0)
      break;
    used += static_cast<std::size_t>(frames) * static_cast<std::size_t>(info.channels);
  }
  // Cuts off the part of the last chunk that was never filled. Samples decoded before the stream
  // stopped are kept, even if it stopped early.
  clip.samples.resize(used);
  if (used == 0) {
    const int last = stb_vorbis_get_error(stream.get());
    reason = last != VORBIS__no_error ? Describe(last) : "no sound in the stream";
    return std::nullopt;
  }
  return clip;
}

}  // namespace platform

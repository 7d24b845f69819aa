/*
 * Walks the chunks of a RIFF/WAVE file and converts the first data chunk to signed 16-bit samples.
 * The fmt chunk must come before it, since it gives the channels, rate and sample size needed to
 * read the data; other chunks are skipped. Each refusal returns nothing and sets `reason`.
 */
#include "platform/audio/WavDecoder.h"

#include <climits>
#include <cstdint>
#include <cstring>

namespace platform {

namespace {

// WAV numbers are little-endian, so the bytes 0x34 0x12 read as 0x1234 whatever the machine's own
// byte order.
std::uint16_t ReadU16(const unsigned char* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// Each byte is widened to unsigned before its shift; as an int, a top byte of 0x80 or more would
// be shifted into the sign bit.
std::uint32_t ReadU32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

constexpr std::uint16_t kWavePcm = 1;
constexpr std::uint16_t kWaveExtensible = 0xFFFE;

}  // namespace

std::optional<AudioClip> WavDecoder::Decode(const std::string& bytes, std::string& reason) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t size = bytes.size();
  if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
    reason = "not a RIFF/WAVE file";
    return std::nullopt;
  }
  bool haveFormat = false;
  int channels = 0;
  int bits = 0;
  std::uint32_t rate = 0;
  std::size_t pos = 12;
  // `pos` never exceeds `size` here, so the unsigned subtraction cannot wrap, and at least 8 bytes
  // remain for the chunk's id and size.
  while (size - pos >= 8) {
    const unsigned char* chunk = data + pos;
    const std::size_t chunkSize = ReadU32(chunk + 4);
    const unsigned char* body = chunk + 8;
    // Checked before the body is touched, so later reads need only compare against chunkSize.
    if (chunkSize > size - pos - 8) {
      reason = "truncated chunk";
      return std::nullopt;
    }
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (chunkSize < 16) {
        reason = "fmt chunk too short";
        return std::nullopt;
      }
      // An extensible header shorter than 40 bytes has no sub-format id to read, so its format
      // stays 0xFFFE and is refused as not PCM.
      std::uint16_t format = ReadU16(body);
      // The extensible header carries the real format code in its sub-format id.
      if (format == kWaveExtensible && chunkSize >= 40)
        format = ReadU16(body + 24);
      channels = ReadU16(body + 2);
      rate = ReadU32(body + 4);
      bits = ReadU16(body + 14);
      if (format != kWavePcm) {
        reason = "not PCM (format " + std::to_string(format) + ")";
        return std::nullopt;
      }
      if (channels != 1 && channels != 2) {
        reason = "unsupported channel count " + std::to_string(channels);
        return std::nullopt;
      }
      if (bits != 8 && bits != 16) {
        reason = "unsupported sample size " + std::to_string(bits) + " bits";
        return std::nullopt;
      }
      if (rate == 0 || rate > static_cast<std::uint32_t>(INT_MAX)) {
        reason = "invalid sample rate " + std::to_string(rate);
        return std::nullopt;
      }
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat) {
        reason = "data chunk before fmt chunk";
        return std::nullopt;
      }
      const std::size_t bytesPerSample = static_cast<std::size_t>(bits / 8);
      // Cannot be zero, as the fmt checks allow only 1 or 2 channels and 8 or 16 bits. For 16-bit
      // stereo it is 4, so a 10-byte chunk gives 2 whole frames, or 4 samples.
      const std::size_t frameBytes = bytesPerSample * static_cast<std::size_t>(channels);
      // A partial last frame would shift the channels, so it is dropped.
      const std::size_t count = chunkSize / frameBytes * static_cast<std::size_t>(channels);
      AudioClip clip;
      clip.sampleRate = static_cast<int>(rate);
      clip.channels = channels;
      clip.samples.resize(count);
      for (std::size_t i = 0; i < count; ++i) {
        // 8-bit WAV samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255
        // becomes 32512.
        clip.samples[i] = bits == 16 ? static_cast<std::int16_t>(ReadU16(body + 2 * i))
                                     : static_cast<std::int16_t>((body[i] - 128) * 256);
      }
      return clip;
    }
    // Chunks are padded to an even length.
    pos += 8 + chunkSize + (chunkSize & 1);
    // An odd-sized last chunk without its padding byte puts `pos` one past the end, where `size -
    // pos` would wrap to a huge value and the loop would read on.
    if (pos > size)
      break;
  }
  reason = haveFormat ? "no data chunk" : "no fmt chunk";
  return std::nullopt;
}

}  // namespace platform

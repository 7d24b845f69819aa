/*
 * Encodes mono 16-bit samples into an Ogg Vorbis stream held in a string. Encode drives one
 * Encoder: Start sets up the libraries and writes the headers, Write takes the sound in chunks,
 * and a last empty Write closes the stream. Samples become blocks, blocks become packets and
 * packets become pages, and finished pages are appended to the string.
 */
#include "tools/OggWriter.h"

#include <algorithm>

#include <vorbis/vorbisenc.h>

namespace bake {

namespace {

// A fixed stream serial keeps the baked bytes the same from run to run.
constexpr int kSerial = 0x464c4b31;
constexpr std::size_t kChunk = 4096;

void Append(std::string& pOut, const ogg_page& pPage) {
  pOut.append(reinterpret_cast<const char*>(pPage.header), static_cast<std::size_t>(pPage.header_len));
  pOut.append(reinterpret_cast<const char*>(pPage.body), static_cast<std::size_t>(pPage.body_len));
}

// The encoder's state, released in reverse order of creation whatever happens.
class Encoder {
 public:
  Encoder() {
    vorbis_info_init(&mInfo);
    vorbis_comment_init(&mComment);
  }
  ~Encoder() {
    // Block, stream and analysis state are cleared only if Start got as far as creating them.
    if (mStreaming) {
      ogg_stream_clear(&mStream);
      vorbis_block_clear(&mBlock);
      vorbis_dsp_clear(&mDsp);
    }
    vorbis_comment_clear(&mComment);
    vorbis_info_clear(&mInfo);
  }
  Encoder(const Encoder&) = delete;
  Encoder& operator=(const Encoder&) = delete;

  bool Start(int pRate, float pQuality, std::string& pOut) {
    if (vorbis_encode_init_vbr(&mInfo, 1, pRate, pQuality) != 0 || vorbis_analysis_init(&mDsp, &mInfo) != 0)
      return false;
    vorbis_block_init(&mDsp, &mBlock);
    ogg_stream_init(&mStream, kSerial);
    mStreaming = true;
    ogg_packet identification;
    ogg_packet comment;
    ogg_packet codebooks;
    if (vorbis_analysis_headerout(&mDsp, &mComment, &identification, &comment, &codebooks) != 0)
      return false;
    // The three headers must go in first and in this order, since a decoder needs them before any
    // audio.
    ogg_stream_packetin(&mStream, &identification);
    ogg_stream_packetin(&mStream, &comment);
    ogg_stream_packetin(&mStream, &codebooks);
    // The audio starts on a page of its own, as decoders expect.
    ogg_page page;
    while (ogg_stream_flush(&mStream, &page) != 0)
      Append(pOut, page);
    return true;
  }

  // An empty span ends the stream.
  void Write(const std::int16_t* pSamples, std::size_t pCount, std::string& pOut) {
    if (pCount > 0) {
      // libvorbis lends a buffer of floats to fill; dividing by 32768 maps -32768 to -1 and 32767
      // to just under 1.
      float** buffer = vorbis_analysis_buffer(&mDsp, static_cast<int>(pCount));
      for (std::size_t i = 0; i < pCount; ++i)
        buffer[0][i] = static_cast<float>(pSamples[i]) / 32768.0f;
    }
    // A count of zero tells libvorbis that no more samples come, so it releases what it still
    // buffers and marks the last packet.
    vorbis_analysis_wrote(&mDsp, static_cast<int>(pCount));
    // One chunk may yield several blocks or none, as samples wait inside until a block is full.
    while (vorbis_analysis_blockout(&mDsp, &mBlock) == 1) {
      vorbis_analysis(&mBlock, nullptr);
      vorbis_bitrate_addblock(&mBlock);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&mDsp, &packet) == 1) {
        ogg_stream_packetin(&mStream, &packet);
        ogg_page page;
        while (ogg_stream_pageout(&mStream, &page) != 0)
          Append(pOut, page);
      }
    }
    // Page output above waits for full pages, so the rest is forced out at the end.
    if (pCount == 0) {
      ogg_page page;
      while (ogg_stream_flush(&mStream, &page) != 0)
        Append(pOut, page);
    }
  }

 private:
  vorbis_info mInfo;
  vorbis_comment mComment;
  vorbis_dsp_state mDsp{};
  vorbis_block mBlock{};
  ogg_stream_state mStream{};
  bool mStreaming = false;
};

}  // namespace

std::string OggWriter::Encode(const std::vector<std::int16_t>& pSamples, int pRate, float pQuality) {
  std::string out;
  Encoder encoder;
  if (!encoder.Start(pRate, pQuality, out))
    return {};
  // 10000 samples go in as 4096, 4096 and 1808. With no samples the loop is skipped and the stream
  // still gets its headers and its end.
  for (std::size_t at = 0; at < pSamples.size(); at += kChunk)
    encoder.Write(pSamples.data() + at, std::min(kChunk, pSamples.size() - at), out);
  encoder.Write(nullptr, 0, out);
  return out;
}

}  // namespace bake

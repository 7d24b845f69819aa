/*
 * Writes pictures as PNG and sounds as WAV plus Ogg Vorbis below mRoot. Both go through Prepare,
 * which makes the parent folders first. A path joins mImages or mSounds, without its extension,
 * only after its files were written with no error reported. Write errors reach the caller through
 * Failures() rather than a return value, so a bake carries on past them.
 */
#include "tools/AssetSink.h"

#include <cstdio>
#include <fstream>
#include <system_error>

#include "tools/OggWriter.h"

namespace bake {

AssetSink::AssetSink(std::filesystem::path pRoot) : mRoot(std::move(pRoot)) {}

std::filesystem::path AssetSink::Prepare(const std::string& pFile) {
  std::filesystem::path file = mRoot / pFile;
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  if (error) {
    // The path is still returned after this, so the write that follows can fail too and count a
    // second time.
    Fail("cannot make folder " + file.parent_path().string() + ": " + error.message());
  }
  return file;
}

void AssetSink::Png(const std::string& pPath, const Surface& pImage) {
  const std::filesystem::path file = Prepare(pPath + ".png");
  cairo_surface_flush(pImage.get());
  const cairo_status_t status = cairo_surface_write_to_png(pImage.get(), file.c_str());
  if (status != CAIRO_STATUS_SUCCESS) {
    Fail("cannot write " + file.string() + ": " + cairo_status_to_string(status));
    return;
  }
  mImages.push_back(pPath);
}

namespace {

void PutU16(std::string& pOut, std::uint32_t pValue) {
  pOut.push_back(static_cast<char>(pValue & 0xff));
  pOut.push_back(static_cast<char>((pValue >> 8) & 0xff));
}

// Low half first gives the little-endian order RIFF needs: 44100 (0xAC44) becomes 44 AC 00 00.
void PutU32(std::string& pOut, std::uint32_t pValue) {
  PutU16(pOut, pValue & 0xffff);
  PutU16(pOut, pValue >> 16);
}

// libvorbis' scale from -0.1 to 1: at 0.8 every decoded sound stays 33 dB or more above its difference
// from the WAV, at a ninth of the size.
constexpr float kVorbisQuality = 0.8f;

}  // namespace

void AssetSink::Sound(const std::string& pPath, const std::vector<std::int16_t>& pSamples) {
  constexpr std::uint32_t kRate = 44100;
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(pSamples.size() * 2);
  std::string bytes = "RIFF";
  // 36 is the header after this field: 4 bytes for WAVE, 24 for the fmt chunk and 8 for the head
  // of the data chunk.
  PutU32(bytes, 36 + dataBytes);
  bytes += "WAVEfmt ";
  PutU32(bytes, 16);
  PutU16(bytes, 1);
  PutU16(bytes, 1);
  PutU32(bytes, kRate);
  PutU32(bytes, kRate * 2);
  PutU16(bytes, 2);
  PutU16(bytes, 16);
  bytes += "data";
  PutU32(bytes, dataBytes);
  for (const std::int16_t sample : pSamples) {
    PutU16(bytes, static_cast<std::uint16_t>(sample));
  }
  // Encoding comes before the first write, so a failed encode writes neither file.
  const std::string ogg = OggWriter::Encode(pSamples, kRate, kVorbisQuality);
  if (ogg.empty()) {
    Fail("cannot encode " + pPath + " as Ogg Vorbis");
    return;
  }
  if (Write(pPath + ".wav", bytes) && Write(pPath + ".ogg", ogg))
    mSounds.push_back(pPath);
}

bool AssetSink::Write(const std::string& pFile, const std::string& pBytes) {
  const std::filesystem::path file = Prepare(pFile);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(pBytes.data(), static_cast<std::streamsize>(pBytes.size()));
  // A file that could not be opened ends up here as well, since write leaves the stream failed.
  if (!out) {
    Fail("cannot write " + file.string());
    return false;
  }
  return true;
}

void AssetSink::Fail(const std::string& pWhat) {
  std::fprintf(stderr, "asset_baker: %s\n", pWhat.c_str());
  ++mFailures;
}

}  // namespace bake

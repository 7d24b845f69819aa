#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/Paint.h"

namespace bake {

// Writes baked files below one output root and remembers what it wrote, in order.
class AssetSink {
 public:
  explicit AssetSink(std::filesystem::path pRoot);

  // Writes pPath + ".png"; folders are made as needed.
  void Png(const std::string& pPath, const Surface& pImage);
  // Writes pPath + ".wav" (16-bit PCM, mono, 44100 Hz) and the same sound as pPath + ".ogg" (Ogg Vorbis).
  void Sound(const std::string& pPath, const std::vector<std::int16_t>& pSamples);
  // A failure is reported on stderr where it happens and counted here.
  void Fail(const std::string& pWhat);

  const std::vector<std::string>& Images() const { return mImages; }
  const std::vector<std::string>& Sounds() const { return mSounds; }
  const std::filesystem::path& Root() const { return mRoot; }
  int Failures() const { return mFailures; }

 private:
  std::filesystem::path Prepare(const std::string& pFile);
  bool Write(const std::string& pFile, const std::string& pBytes);

  std::filesystem::path mRoot;
  std::vector<std::string> mImages;
  std::vector<std::string> mSounds;
  int mFailures = 0;
};

}  // namespace bake

/*
 * Reads single pixels of a packed RGBA picture and writes it out as PNG, both checking the
 * buffer's real length first.
 */
#include "platform/render/PixelImage.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "platform/core/Log.h"

namespace platform {

const std::uint8_t* PixelImage::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height)
    return nullptr;
  // In a picture 10 wide, (3, 2) starts at byte 92 and needs 96 bytes.
  const std::size_t index = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 4;
  return index + 4 <= rgba.size() ? &rgba[index] : nullptr;
}

bool PixelImage::SavePng(const std::string& path) const {
  // The encoder gets no buffer length, so a short one would be read past its end.
  if (Empty() || rgba.size() < static_cast<std::size_t>(width) * height * 4) {
    Log::Error("No picture to write to '" + path + "'.");
    return false;
  }
  if (stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) == 0) {
    Log::Error("The picture could not be written to '" + path + "'.");
    return false;
  }
  return true;
}

}  // namespace platform

#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// A picture read back from a drawing target: straight RGBA, rows from the top.
struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  bool Empty() const { return width <= 0 || height <= 0; }
  // The four bytes of a pixel, x from the left, y from the top; nullptr outside the picture.
  const std::uint8_t* At(int x, int y) const;
  // Writes a PNG file; false (and an error line) when it cannot.
  bool SavePng(const std::string& path) const;
};

}  // namespace platform

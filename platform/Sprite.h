#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// A decoded image: straight-alpha RGBA pixels, one unit per pixel, origin at the top-left.
struct Sprite {
  std::string path;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  // The drawing layer keeps its texture here so that a sprite is uploaded once.
  mutable std::shared_ptr<void> texture;
};

}  // namespace platform

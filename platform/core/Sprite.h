#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// A decoded image: straight-alpha RGBA pixels, one unit per pixel, origin at the top-left.
struct Sprite {
  std::string path;
  int width = 0;
  int height = 0;
  // Empty while the drawing layer has let the pixels go, which it does only when `reload` gives them back.
  mutable std::vector<std::uint8_t> rgba;
  // Decodes the pixels again (empty when it cannot); none for a sprite made in memory, which keeps them.
  std::function<std::vector<std::uint8_t>()> reload;
  // The drawing layer keeps its texture here so that a sprite is uploaded once.
  mutable std::shared_ptr<void> texture;
};

}  // namespace platform

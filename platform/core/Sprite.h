#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// A number naming one sprite in the process, for what a drawing layer keeps of it: a copied or moved
// sprite gets a number of its own, so two sprites never share one.
class SpriteId {
 public:
  SpriteId() : mValue(Next()) {}
  SpriteId(const SpriteId&) : SpriteId() {}
  SpriteId& operator=(const SpriteId&) {
    mValue = Next();
    return *this;
  }
  std::uint64_t Value() const { return mValue; }

 private:
  static std::uint64_t Next();
  std::uint64_t mValue;
};

// A decoded image: straight-alpha RGBA pixels, one unit per pixel, origin at the top-left.
struct Sprite {
  std::string path;
  int width = 0;
  int height = 0;
  // The pixels of a sprite made in memory, which keeps them; empty for a sprite read from a file.
  std::vector<std::uint8_t> rgba;
  // A sprite read from a file keeps no pixels, since the drawing layer keeps what it makes of them for
  // as long as they serve: this gives them, the ones read with the sprite on the first call and the file
  // decoded again after (empty, with a log line, when that fails). None for a sprite made in memory.
  std::function<std::vector<std::uint8_t>()> reload;
  SpriteId id;
};

}  // namespace platform

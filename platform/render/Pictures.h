#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/core/Sprite.h"
#include "platform/render/DrawCommand.h"
#include "platform/render/Resample.h"
#include "platform/render/TextAlign.h"

namespace platform {

class Font;

// The textures a frame's draw list is made from, as the list's builder asks for them; the backend keeps
// them and makes what is missing.
class Pictures {
 public:
  // A sprite as it is drawn.
  struct Look {
    // Every pixel fully opaque: a copy at full alpha need not blend.
    bool opaque = false;
    // The one colour of every pixel, if it has only one: drawn as a filled rectangle.
    std::optional<std::array<std::uint8_t, 4>> plain;
  };
  // A texture and its size in pixels.
  struct Texture {
    TextureHandle handle;
    int width = 0;
    int height = 0;
    bool opaque = false;
  };

  virtual ~Pictures() = default;
  // How the sprite is drawn; nothing when it has no pixels to draw (reported once).
  virtual std::optional<Look> LookOf(const std::shared_ptr<const Sprite>& sprite) = 0;
  // The sprite's texture at its own size; none when it cannot be made.
  virtual TextureHandle Own(const Sprite& sprite) = 0;
  // The part (in resized pixels) of the sprite resized to width x height, when such a copy is kept or
  // worth making now; nothing to draw its own texture stretched instead.
  virtual std::optional<Texture> Resized(const Sprite& sprite, int width, int height,
                                         const PixelRect& part) = 0;
  // A text rendered in the font at a size, in one colour (the copy applies the alpha); nothing when it
  // renders no pixels.
  virtual std::optional<Texture> Text(const Font& font, std::string_view text, int pixelSize,
                                      const std::array<std::uint8_t, 3>& rgb, TextAlign align) = 0;
  // A white pixel, stretched for pictures of one colour that turn.
  virtual Texture White() = 0;
};

}  // namespace platform

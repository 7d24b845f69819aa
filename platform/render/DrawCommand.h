#pragma once

#include <array>
#include <cstdint>

#include "platform/render/Resample.h"

namespace platform {

// Names a texture of the drawing backend; the default names none. A texture made anew never takes the
// number of one made before, so equal handles in two frames mean the same pixels.
struct TextureHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const TextureHandle&) const = default;
};

// One copy of a frame in screen pixels (y down): a rectangle of a texture, or without one a filled
// rectangle in its colour.
struct DrawCommand {
  TextureHandle texture;
  std::array<int, 4> source{};
  std::array<float, 4> dest{};
  // The point the copy turns about, from the destination's top-left.
  std::array<float, 2> pivot{};
  // Clockwise, as y runs down.
  double degrees = 0;
  bool flipX = false;
  bool flipY = false;
  std::array<std::uint8_t, 4> color{};
  bool blend = true;

  bool operator==(const DrawCommand&) const = default;
  // Neither turned nor mirrored.
  bool Straight() const { return degrees == 0 && !flipX && !flipY; }
  // The pixels the copy may touch: turned ones within the circle through their farthest corner, and one
  // pixel more on each side for what linear filtering spreads.
  PixelRect Bounds() const;
};

}  // namespace platform

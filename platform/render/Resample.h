#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// Straight-alpha RGBA pixels resized to new dimensions: each target pixel averages the source area it
// covers when shrinking and interpolates linearly when growing. Colours are weighted by alpha, so that
// transparent pixels do not darken or tint the edges of a picture.
std::vector<std::uint8_t> ResampleRgba(const std::uint8_t* rgba, int width, int height, int newWidth,
                                       int newHeight);

}  // namespace platform

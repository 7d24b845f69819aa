#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/render/PixelRect.h"

namespace platform {

// Whether every one of the RGBA pixels has an alpha of 255.
bool IsOpaque(const std::uint8_t* rgba, std::size_t pixels);

// Straight-alpha RGBA pixels resized to new dimensions: each target pixel averages the source area it
// covers when shrinking and interpolates linearly when growing. Colours are weighted by alpha, so that
// transparent pixels do not darken or tint the edges of a picture.
std::vector<std::uint8_t> ResampleRgba(const std::uint8_t* rgba, int width, int height, int newWidth,
                                       int newHeight);

// Only the part of the resized picture inside `part` (in resized pixels, clipped to the picture), so
// that a picture blown up far past the screen costs no more than what shows.
std::vector<std::uint8_t> ResampleRgba(const std::uint8_t* rgba, int width, int height, int newWidth,
                                       int newHeight, PixelRect part);

// The same part written straight into `target`, rows `pitch` bytes apart, in RGBA order or, with `bgra`,
// red and blue swapped (the byte order of SDL's BGRA32); the target holds the part clipped to the
// picture. `opaque` says that IsOpaque holds for the picture, which the caller knows: such a picture is
// resized without weighting by alpha. False, with nothing written, when that part is empty.
bool ResampleRgbaInto(const std::uint8_t* rgba, int width, int height, int newWidth, int newHeight,
                      PixelRect part, std::uint8_t* target, int pitch, bool bgra, bool opaque);

}  // namespace platform

#pragma once

#include <cstdint>

#include "platform/sdl/DisplayBackend.h"

namespace platform::web {

// The blends of platform/web/kernel/, a WebAssembly module of its own that shares the game's memory.
namespace SimdBlend {

// Whether the browser runs it (WebAssembly's SIMD); asked once, and logged.
bool Available();
// Only where Available.
void Blend(const BlendJob& job);
void Fill(const FillJob& job);
// Sets the fourth byte of the rows' pixels to 255.
void Opaque(std::uint8_t* pixels, int pitch, int width, int height);

}  // namespace SimdBlend

}  // namespace platform::web

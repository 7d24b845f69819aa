#pragma once

#include "platform/sdl/DisplayBackend.h"

namespace platform {

// The largest screen of the shape's aspect within a window of these pixels, which it fills in one
// direction and is centred in along the other; the window's own size when it has that shape to a pixel.
ScreenSize LargestOfShape(ScreenSize pixels, ScreenSize shape);

}  // namespace platform

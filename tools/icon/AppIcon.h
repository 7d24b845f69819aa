#pragma once

#include "tools/Paint.h"

namespace bake {

class FontLibrary;

// The game's icon, pSize pixels square: two apple tiles linked on a rounded plate, or from 32 pixels
// down one apple tile that still reads at that size. None when the fruit glyph is missing.
Surface AppIcon(const FontLibrary& pFonts, int pSize);

}  // namespace bake

#pragma once

#include "tools/Paint.h"

namespace bake {

class AssetSink;
class FontLibrary;

// The eighteen fruit faces and the tile they sit on.
void BakeFruit(AssetSink& pSink, const FontLibrary& pFonts);

// The emoji glyph of fruit kind pKind (1 to 18, the board's numbering); none when the font lacks it.
Surface FruitGlyph(const FontLibrary& pFonts, int pKind);
// A fruit glyph centred on a tile's face with its drop shadow, pSize pixels square (the board's are 80).
Surface FruitImage(const Surface& pGlyph, int pSize);
// The cream tile a fruit sits on, pSize pixels square, drawn to the same proportions at every size.
Surface TileImage(int pSize);

}  // namespace bake

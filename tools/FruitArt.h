#pragma once

namespace bake {

class AssetSink;
class FontLibrary;

// The eighteen fruit faces and the tile they sit on.
void BakeFruit(AssetSink& pSink, const FontLibrary& pFonts);

}  // namespace bake

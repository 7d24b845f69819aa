#pragma once

namespace bake {

class AssetSink;
class FontLibrary;

// Full-screen pictures: the menu, loading and play backgrounds and the curtain.
void BakeBackdrops(AssetSink& pSink, const FontLibrary& pFonts);

}  // namespace bake

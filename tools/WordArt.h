#pragma once

namespace bake {

class AssetSink;
class FontLibrary;

// The captions and titles in the three languages, and the game's title picture.
void BakeWords(AssetSink& pSink, const FontLibrary& pFonts);

}  // namespace bake

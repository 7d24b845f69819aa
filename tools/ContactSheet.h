#pragma once

#include <string>

namespace bake {

class AssetSink;
class FontLibrary;

// Lays every baked image out on one mid-tone picture, with the fruit on their tiles at play size, so the
// whole set can be judged at a glance.
bool WriteContactSheet(const AssetSink& pSink, const FontLibrary& pFonts, const std::string& pFile);

}  // namespace bake

#pragma once

namespace bake {

class AssetSink;

// The seven sound clips, synthesised: clicks, chimes, the jingles and the looping music.
void BakeSounds(AssetSink& pSink);

}  // namespace bake

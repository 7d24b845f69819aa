#pragma once

namespace bake {

class AssetSink;

// The pictures of the kept progress: the menu's level-map and daily buttons, the panels' share and back
// buttons, the map's padlock and the game-over panel's "new best" rosette.
void BakeProgressArt(AssetSink& pSink);

}  // namespace bake

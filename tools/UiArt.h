#pragma once

namespace bake {

class AssetSink;

// HUD bars, round buttons and their icons, panels, stars, the combo banner and the small plates.
void BakeUi(AssetSink& pSink);

}  // namespace bake

#pragma once

namespace bake {

class AssetSink;

// The path line and its joints, the selection and hint rings and the removal burst.
void BakeBoardEffects(AssetSink& pSink);

}  // namespace bake

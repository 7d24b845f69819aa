#pragma once

#include <functional>

#include "tools/Paint.h"

namespace bake {

class AssetSink;

// An icon drawn round the origin in a 100-unit box. The first pass (pGrow > 0) draws the outline:
// every stroke pGrow wider and every fill also stroked pGrow wide, all in pColour.
using Icon = std::function<void(cairo_t* pCr, Rgba pColour, double pGrow, bool pOutline)>;

// The current path stroked pWidth wide, or pWidth + pGrow wide for an icon's outline pass.
void StrokeOrOutline(cairo_t* pCr, double pWidth, Rgba pColour, double pGrow);
// The current path filled, and stroked pGrow wide as well for an icon's outline pass.
void FillOrOutline(cairo_t* pCr, Rgba pColour, double pGrow);
// A glossy round button with a raised rim, its icon outlined in the button's deep colour.
Surface RoundButton(int pSize, Rgba pBase, Rgba pDeep, const Icon& pIcon);
// A framed wooden board with a cream inner face and a header band pHeader pixels high for a title.
Surface Board(int pWidth, int pHeight, double pHeader);
// A rating star, 96 pixels square, in a gradient from pTop to pBottom within pOutline, with a sheen.
Surface StarImage(Rgba pTop, Rgba pBottom, Rgba pOutline, bool pShine);

// HUD bars, round buttons and their icons, panels, stars, the combo banner and the small plates.
void BakeUi(AssetSink& pSink);

}  // namespace bake

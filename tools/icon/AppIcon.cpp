#include "tools/icon/AppIcon.h"

#include <algorithm>
#include <cmath>

#include "tools/FruitArt.h"
#include "tools/Palette.h"

namespace bake {

namespace {

// Laid out on a 512-unit square.
constexpr double kDesign = 512;
constexpr int kApple = 1;
// Below this the link and the second tile are too small to read.
constexpr int kSmallestLinked = 48;

const Rgba kLineGlow = Hex(0xff7a1a);
const Rgba kLineCore = Hex(0xfffbe0);

struct Layout {
  double mPlateInset;
  double mPlateRadius;
  double mTile;
};

void Plate(cairo_t* pCr, const Layout& pLayout) {
  const double side = kDesign - 2 * pLayout.mPlateInset;
  RoundedRect(pCr, pLayout.mPlateInset, pLayout.mPlateInset, side, side, pLayout.mPlateRadius);
  SetVerticalGradient(pCr, pLayout.mPlateInset, kDesign - pLayout.mPlateInset, Mix(kSky, kCream, 0.25),
                      kSkyDeep);
  cairo_fill_preserve(pCr);
  cairo_set_line_width(pCr, 10);
  SetColor(pCr, WithAlpha(Mix(kSkyDeep, kInk, 0.4), 0.8));
  cairo_stroke(pCr);
  // A sheen over the top half, as on the game's round buttons.
  const double sheenInset = pLayout.mPlateInset + 18;
  RoundedRect(pCr, sheenInset, sheenInset, kDesign - 2 * sheenInset, side * 0.42, pLayout.mPlateRadius - 18);
  SetVerticalGradient(pCr, sheenInset, sheenInset + side * 0.42, Hex(0xffffff, 0.35), Hex(0xffffff, 0));
  cairo_fill(pCr);
}

// The board's glowing link: a pale halo (an orange one turns grey on the blue), the orange line and its
// bright core.
void Link(cairo_t* pCr, double pX0, double pY0, double pX1, double pY1) {
  cairo_set_line_cap(pCr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(pCr, CAIRO_LINE_JOIN_ROUND);
  const struct {
    double mWidth;
    Rgba mColor;
  } strokes[] = {{60, WithAlpha(kLineCore, 0.45)}, {34, WithAlpha(kLineGlow, 0.95)}, {8, kLineCore}};
  for (const auto& stroke : strokes) {
    cairo_move_to(pCr, pX0, pY0);
    cairo_line_to(pCr, pX1, pY0);
    cairo_line_to(pCr, pX1, pY1);
    cairo_set_line_width(pCr, stroke.mWidth);
    SetColor(pCr, stroke.mColor);
    cairo_stroke(pCr);
  }
}

// Paints the tile and its fruit with their top-left corner at (pX, pY) design units.
void PlaceTile(cairo_t* pCr, const Surface& pTile, const Surface& pFruit, double pX, double pY,
               double pUnit) {
  cairo_save(pCr);
  cairo_identity_matrix(pCr);
  for (const Surface* layer : {&pTile, &pFruit}) {
    cairo_set_source_surface(pCr, layer->get(), std::round(pX * pUnit), std::round(pY * pUnit));
    cairo_paint(pCr);
  }
  cairo_restore(pCr);
}

}  // namespace

Surface AppIcon(const FontLibrary& pFonts, int pSize) {
  const Surface glyph = FruitGlyph(pFonts, kApple);
  if (!glyph) {
    return nullptr;
  }
  const bool linked = pSize >= kSmallestLinked;
  const Layout layout = linked ? Layout{24, 104, 200} : Layout{8, 96, 420};
  const double unit = pSize / kDesign;
  const int tileSide = static_cast<int>(std::lround(layout.mTile * unit));
  const Surface tile = TileImage(tileSide);
  const Surface fruit = FruitImage(glyph, tileSide);

  Surface out = NewSurface(pSize, pSize);
  Context cr = NewContext(out);
  cairo_t* c = cr.get();
  cairo_scale(c, unit, unit);
  Plate(c, layout);
  if (!linked) {
    const double at = (kDesign - layout.mTile) / 2;
    PlaceTile(c, tile, fruit, at, at + 6, unit);
    return out;
  }
  const double half = layout.mTile / 2;
  const double firstX = 52;
  const double firstY = 60;
  const double secondX = kDesign - 52 - layout.mTile;
  const double secondY = kDesign - 52 - layout.mTile;
  Link(c, firstX + half, firstY + half, secondX + half, secondY + half);
  PlaceTile(c, tile, fruit, firstX, firstY, unit);
  PlaceTile(c, tile, fruit, secondX, secondY, unit);
  return out;
}

}  // namespace bake

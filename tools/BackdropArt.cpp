/*
 * Paints the game's backgrounds with cairo and hands each one to the sink as a PNG. The menu and
 * loading pictures begin with a gradient, then gain light rays and blurred emoji fruit; the play
 * picture is a check pattern and the curtain one flat colour. Layers go down back to front, so the
 * order of the calls decides what covers what. Fruit turns and offsets come from generators with
 * fixed seeds, so they repeat from bake to bake.
 */
#include "tools/BackdropArt.h"

#include <cmath>
#include <cstdint>
#include <numbers>

#include "tools/AssetSink.h"
#include "tools/FontLibrary.h"
#include "tools/Lcg.h"
#include "tools/Palette.h"

namespace bake {

namespace {

constexpr double kPi = std::numbers::pi;
// Laid out 338 x 600 canvas units, drawn at twice that.
constexpr int kWidth = 676;
constexpr int kHeight = 1200;

// Each wedge fills half of its share of the circle: with pCount 18 the step is 20 degrees and the
// wedge 10. The outer corners, 2000 away, lie off the canvas, so no straight end shows; the
// gradient has faded out by 900. All wedges share one path and a single fill.
void Rays(cairo_t* pCr, double pX, double pY, int pCount, double pAlpha) {
  for (int i = 0; i < pCount; ++i) {
    const double a0 = 2 * kPi * i / pCount;
    const double a1 = a0 + kPi / pCount;
    cairo_move_to(pCr, pX, pY);
    cairo_line_to(pCr, pX + 2000 * std::cos(a0), pY + 2000 * std::sin(a0));
    cairo_line_to(pCr, pX + 2000 * std::cos(a1), pY + 2000 * std::sin(a1));
    cairo_close_path(pCr);
  }
  SetRadialGradient(pCr, pX, pY, 900, Hex(0xffffff, pAlpha), Hex(0xffffff, 0));
  cairo_fill(pCr);
}

// One emoji fruit, softened, centred on (x, y) at the given width and turn.
void SoftFruit(cairo_t* pCr, const FontLibrary& pFonts, char32_t pCode, double pX, double pY, double pSize,
               double pAngle, double pAlpha, int pBlur) {
  Surface glyph = pFonts.Emoji(pCode);
  // Without the glyph nothing is drawn, but the caller has already advanced its fruit counter and
  // generator, so the other fruit keep their places and turns.
  if (!glyph) {
    return;
  }
  // Leaves room for the turned corners and the blur: a square glyph of size 70 has a diagonal of
  // 99 and gets a 112 pixel surface.
  const int padded = static_cast<int>(pSize * 1.6);
  Surface soft = NewSurface(padded, padded);
  {
    Context sc = NewContext(soft);
    cairo_translate(sc.get(), padded / 2.0, padded / 2.0);
    cairo_rotate(sc.get(), pAngle);
    const double scale = pSize / Width(glyph);
    cairo_scale(sc.get(), scale, scale);
    cairo_set_source_surface(sc.get(), glyph.get(), -Width(glyph) / 2.0, -Height(glyph) / 2.0);
    // The filter belongs to the source pattern, so it has to be set after the source surface.
    cairo_pattern_set_filter(cairo_get_source(sc.get()), CAIRO_FILTER_BEST);
    cairo_paint(sc.get());
  }
  Blur(soft, pBlur);
  cairo_set_source_surface(pCr, soft.get(), pX - padded / 2.0, pY - padded / 2.0);
  cairo_paint_with_alpha(pCr, pAlpha);
}

// Fans five leaves out from (pX, pY), 0.38 radians apart. The middle one is longest: at pScale 1
// the lengths run 106, 128, 150, 128, 106. The fill uses up the leaf's path before the pale vein
// is stroked over it.
void LeafSpray(cairo_t* pCr, double pX, double pY, double pAngle, double pScale, double pAlpha) {
  for (int i = -2; i <= 2; ++i) {
    const double a = pAngle + i * 0.38;
    const double length = pScale * (150 - std::abs(i) * 22);
    const double lx = pX + std::cos(a) * length * 0.5;
    const double ly = pY + std::sin(a) * length * 0.5;
    Leaf(pCr, lx, ly, length, length * 0.22, a);
    SetColor(pCr, WithAlpha(i % 2 == 0 ? kLeaf : kLeafDeep, pAlpha));
    cairo_fill(pCr);
    cairo_move_to(pCr, pX, pY);
    cairo_line_to(pCr, pX + std::cos(a) * length * 0.92, pY + std::sin(a) * length * 0.92);
    cairo_set_line_width(pCr, 2.5 * pScale);
    SetColor(pCr, Hex(0xffffff, pAlpha * 0.45));
    cairo_stroke(pCr);
  }
}

// Both users step through this with a literal % 12, which must change along with the number of
// entries.
constexpr char32_t kBackdropFruit[] = {U'\U0001F34E', U'\U0001F34A', U'\U0001F347', U'\U0001F353',
                                       U'\U0001F34C', U'\U0001F352', U'\U0001F349', U'\U0001F34D',
                                       U'\U0001F351', U'\U0001F350', U'\U0001F95D', U'\U0001F34B'};

Surface MenuBackdrop(const FontLibrary& pFonts) {
  Surface out = NewSurface(kWidth, kHeight);
  Context cr = NewContext(out);
  cairo_t* c = cr.get();
  const Pattern sky(cairo_pattern_create_linear(0, 0, 0, kHeight));
  AddStop(sky.get(), 0, Hex(0xfff4d2));
  AddStop(sky.get(), 0.55, Hex(0xffd79a));
  AddStop(sky.get(), 1, Hex(0xffb070));
  cairo_set_source(c, sky.get());
  cairo_paint(c);
  Rays(c, kWidth / 2.0, 300, 18, 0.35);

  // Rolling hills along the bottom.
  for (int layer = 0; layer < 2; ++layer) {
    // The two sines add up to at most 34, so the first hill's crest stays within 1006 to 1074,
    // below the gradient's start at base - 40. The step of 4 divides 676 evenly, so the last
    // sample lands exactly on the right edge.
    const double base = 1040 + layer * 60;
    cairo_move_to(c, 0, kHeight);
    for (int x = 0; x <= kWidth; x += 4) {
      const double wave = std::sin(x / 110.0 + layer * 1.7) * 26 + std::sin(x / 47.0 + layer) * 8;
      cairo_line_to(c, x, base + wave);
    }
    cairo_line_to(c, kWidth, kHeight);
    cairo_close_path(c);
    SetVerticalGradient(c, base - 40, kHeight, WithAlpha(layer == 0 ? kLeaf : kLeafDeep, 0.55),
                        WithAlpha(kLeafDeep, 0.7));
    cairo_fill(c);
  }

  // The stems sit just outside the left and right edges and point inwards. As y grows downwards,
  // the upper two sprays droop and the lower two rise.
  LeafSpray(c, -10, 40, 0.55, 1.3, 0.45);
  LeafSpray(c, kWidth + 10, 120, kPi - 0.5, 1.1, 0.4);
  LeafSpray(c, -20, 880, -0.35, 1.0, 0.35);
  LeafSpray(c, kWidth + 20, 950, kPi + 0.3, 1.2, 0.35);

  Lcg random(7u);
  const struct {
    double mX;
    double mY;
    double mSize;
  } spots[] = {{70, 560, 96},    {610, 520, 110},  {90, 760, 84},  {600, 780, 92}, {120, 1120, 120},
               {330, 1150, 100}, {560, 1110, 124}, {600, 330, 72}, {80, 300, 76}};
  int fruit = 0;
  for (const auto& spot : spots) {
    SoftFruit(c, pFonts, kBackdropFruit[fruit++ % 12], spot.mX, spot.mY, spot.mSize,
              (random.Next() - 0.5) * 0.9, 0.42, 3);
  }
  return out;
}

Surface LoadingBackdrop(const FontLibrary& pFonts) {
  Surface out = NewSurface(kWidth, kHeight);
  Context cr = NewContext(out);
  cairo_t* c = cr.get();
  SetRadialGradient(c, kWidth / 2.0, kHeight * 0.45, 900, Hex(0xffd76e), Hex(0xf07a22));
  cairo_paint(c);
  Rays(c, kWidth / 2.0, kHeight * 0.45, 24, 0.25);
  Lcg random(11u);
  int fruit = 0;
  for (int row = 0; row < 9; ++row) {
    for (int col = 0; col < 4; ++col) {
      // Odd rows shift by 85, half the column spacing, to stagger the grid; the last fruit of such
      // a row sits near x = 680 and is cut by the edge. The generator is drawn from in the order
      // x, y, turn, so an extra draw would move all later fruit.
      const double x = 85 + col * 170 + (row % 2 == 0 ? 0 : 85) + (random.Next() - 0.5) * 20;
      const double y = 70 + row * 135 + (random.Next() - 0.5) * 20;
      SoftFruit(c, pFonts, kBackdropFruit[fruit++ % 12], x, y, 70, (random.Next() - 0.5) * 0.8, 0.2, 2);
    }
  }
  // Clear up to 300 from the centre. The corners are about 689 away, so they get roughly 78
  // percent of the outer stop's alpha.
  const Pattern vignette(
      cairo_pattern_create_radial(kWidth / 2.0, kHeight / 2.0, 300, kWidth / 2.0, kHeight / 2.0, 800));
  AddStop(vignette.get(), 0, Hex(0x000000, 0));
  AddStop(vignette.get(), 1, Hex(0x6a2a00, 0.35));
  cairo_set_source(c, vignette.get());
  cairo_paint(c);
  return out;
}

// A mint gingham tablecloth: quiet enough behind the tiles.
Surface PlayBackdrop() {
  Surface out = NewSurface(kWidth, kHeight);
  Context cr = NewContext(out);
  cairo_t* c = cr.get();
  SetColor(c, Hex(0xeef7de));
  cairo_paint(c);
  constexpr double kCheck = 52;
  // Columns and rows are filled separately so that crossings are tinted twice: 0.35 coverage
  // becomes about 0.58 there, which makes the gingham's darker squares. One shared fill would give
  // a single flat tint. Thirteen stripes of 52 span the 676 width exactly.
  for (double x = 0; x < kWidth; x += 2 * kCheck) {
    cairo_rectangle(c, x, 0, kCheck, kHeight);
  }
  SetColor(c, Hex(0xb7dc8f, 0.35));
  cairo_fill(c);
  for (double y = 0; y < kHeight; y += 2 * kCheck) {
    cairo_rectangle(c, 0, y, kWidth, kCheck);
  }
  SetColor(c, Hex(0xb7dc8f, 0.35));
  cairo_fill(c);
  const Pattern vignette(
      cairo_pattern_create_radial(kWidth / 2.0, kHeight / 2.0, 350, kWidth / 2.0, kHeight / 2.0, 850));
  AddStop(vignette.get(), 0, Hex(0x000000, 0));
  AddStop(vignette.get(), 1, Hex(0x2f5a1a, 0.3));
  cairo_set_source(c, vignette.get());
  cairo_paint(c);
  return out;
}

Surface Curtain() {
  Surface out = NewSurface(64, 64);
  Context cr = NewContext(out);
  SetColor(cr.get(), Hex(0x0e0a08));
  cairo_paint(cr.get());
  return out;
}

}  // namespace

// WriteContactSheet looks for Bk and Curtain in these paths when it picks a scale.
void BakeBackdrops(AssetSink& pSink, const FontLibrary& pFonts) {
  pSink.Png("Assets/GameRes/Sprite/UI/MenuBk", MenuBackdrop(pFonts));
  pSink.Png("Assets/GameRes/Sprite/UI/LoadingBk", LoadingBackdrop(pFonts));
  pSink.Png("Assets/GameRes/Sprite/UI/GameBk", PlayBackdrop());
  pSink.Png("Assets/GameRes/Sprite/UI/Curtain", Curtain());
}

}  // namespace bake

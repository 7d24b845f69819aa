/*
 * Turns colour emoji into the fruit pictures of the board and draws the tile beneath them.
 * BakeFruit walks the fruit table, gets each glyph from the font library, passes it through
 * FruitImage and hands the result to the sink, then adds one tile. Fruit and tile are separate
 * images that share one 80-unit layout, so a change to the tile's face has to be matched in the
 * constants that place the fruit.
 */
#include "tools/FruitArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "tools/AssetSink.h"
#include "tools/FontLibrary.h"
#include "tools/Palette.h"

namespace bake {

namespace {

struct Fruit {
  const char* mName;
  char32_t mCodePoint;
};

// Ordered so that neighbouring kinds differ in colour; kind n is GL_Num01_nn.
constexpr std::array<Fruit, 18> kFruits{{
    {"apple", U'\U0001F34E'},
    {"orange", U'\U0001F34A'},
    {"grapes", U'\U0001F347'},
    {"banana", U'\U0001F34C'},
    {"watermelon", U'\U0001F349'},
    {"blueberries", U'\U0001FAD0'},
    {"strawberry", U'\U0001F353'},
    {"pear", U'\U0001F350'},
    {"cherries", U'\U0001F352'},
    {"pineapple", U'\U0001F34D'},
    {"kiwi", U'\U0001F95D'},
    {"peach", U'\U0001F351'},
    {"lemon", U'\U0001F34B'},
    {"coconut", U'\U0001F965'},
    {"green apple", U'\U0001F34F'},
    {"mango", U'\U0001F96D'},
    {"melon", U'\U0001F348'},
    {"avocado", U'\U0001F951'},
}};

constexpr int kTileSize = 80;
// The tile's face is raised above its side, so fruit centres on the face, not on the image.
constexpr double kFaceCentreY = 37;
// The longer side of a fruit. On a face 74 wide and 70 high it leaves 6 units left and right and 4
// above and below.
constexpr double kFruitBox = 62;

}  // namespace

Surface FruitGlyph(const FontLibrary& pFonts, int pKind) {
  // Kinds count from 1 and the table from 0, so kind 1 reads entry 0; anything outside the table
  // gives no image.
  if (pKind < 1 || pKind > static_cast<int>(kFruits.size())) {
    return nullptr;
  }
  return pFonts.Emoji(kFruits[static_cast<std::size_t>(pKind - 1)].mCodePoint);
}

Surface FruitImage(const Surface& pGlyph, int pSize) {
  const double unit = pSize / static_cast<double>(kTileSize);
  const int shadowBlur = std::max(1, static_cast<int>(std::lround(3 * unit)));
  Surface out = NewSurface(pSize, pSize);
  Context cr = NewContext(out);
  // Fits the longer side to the box and keeps the proportions: a 136 by 128 glyph at size 80 is
  // scaled by 62/136 and comes out 62 by about 58. The glyph must not be null here.
  const double scale = kFruitBox * unit / std::max(Width(pGlyph), Height(pGlyph));
  Surface placed = NewSurface(pSize, pSize);
  {
    Context pc = NewContext(placed);
    cairo_translate(pc.get(), pSize / 2.0, kFaceCentreY * unit);
    cairo_scale(pc.get(), scale, scale);
    // The origin is now the face's centre, so shifting by half the glyph centres it. The filter
    // belongs to the current source, so it can only be set after this call.
    cairo_set_source_surface(pc.get(), pGlyph.get(), -Width(pGlyph) / 2.0, -Height(pGlyph) / 2.0);
    cairo_pattern_set_filter(cairo_get_source(pc.get()), CAIRO_FILTER_BEST);
    cairo_paint(pc.get());
  }
  PaintShadow(cr.get(), placed, 0, 2 * unit, WithAlpha(kInk, 0.35), shadowBlur);
  cairo_set_source_surface(cr.get(), placed.get(), 0, 0);
  cairo_paint(cr.get());
  return out;
}

Surface TileImage(int pSize) {
  const double unit = pSize / static_cast<double>(kTileSize);
  const int shadowBlur = std::max(1, static_cast<int>(std::lround(3 * unit)));
  Surface out = NewSurface(pSize, pSize);
  Context cr = NewContext(out);
  cairo_t* c = cr.get();
  // Laid out on the board's 80-pixel tile; other sizes scale the drawing, not the numbers.
  cairo_scale(c, unit, unit);
  const double x = 3;
  const double w = kTileSize - 6;
  const double faceTop = 2;
  const double faceHeight = 70;
  const double depth = 5;
  const double radius = 14;

  // The outline of face and side together, used only as the shape that casts the shadow.
  Surface body = NewSurface(pSize, pSize);
  {
    Context bc = NewContext(body);
    cairo_scale(bc.get(), unit, unit);
    RoundedRect(bc.get(), x, faceTop, w, faceHeight + depth, radius);
    SetColor(bc.get(), kInk);
    cairo_fill(bc.get());
  }
  cairo_save(c);
  // The body is already drawn at the final pixel size. Under the scaled matrix it would be scaled
  // a second time, so the shadow is painted in plain pixels and its offset carries the unit
  // itself.
  cairo_identity_matrix(c);
  PaintShadow(c, body, 0, 2 * unit, WithAlpha(kInk, 0.35), shadowBlur);
  cairo_restore(c);

  // The side, seen below the face.
  RoundedRect(c, x, faceTop + depth, w, faceHeight, radius);
  SetVerticalGradient(c, faceTop + depth, faceTop + depth + faceHeight, kTileSide,
                      Mix(kTileSide, kInk, 0.25));
  cairo_fill(c);

  // The face ends at 72 and the side at 77, so 5 units of side stay visible below. The face's
  // middle, 2 + 70 / 2, is the 37 that centres the fruit.
  RoundedRect(c, x, faceTop, w, faceHeight, radius);
  SetVerticalGradient(c, faceTop, faceTop + faceHeight, kTileFaceTop, kTileFaceBottom);
  cairo_fill_preserve(c);
  cairo_set_line_width(c, 1.5);
  SetColor(c, WithAlpha(kTileSide, 0.9));
  cairo_stroke(c);

  // A soft top-left sheen.
  RoundedRect(c, x + 4, faceTop + 3, w - 8, faceHeight * 0.45, radius - 4);
  SetVerticalGradient(c, faceTop + 3, faceTop + 3 + faceHeight * 0.45, Hex(0xffffff, 0.55), Hex(0xffffff, 0));
  cairo_fill(c);
  return out;
}

void BakeFruit(AssetSink& pSink, const FontLibrary& pFonts) {
  for (std::size_t i = 0; i < kFruits.size(); ++i) {
    Surface glyph = pFonts.Emoji(kFruits[i].mCodePoint);
    if (!glyph) {
      // One missing glyph is reported and skipped, and the remaining fruit are still baked.
      pSink.Fail(std::string("no emoji glyph for ") + kFruits[i].mName);
      continue;
    }
    char path[64];
    std::snprintf(path, sizeof path, "Assets/GameRes/Sprite/Res1/GL_Num01_%02zu", i + 1);
    pSink.Png(path, FruitImage(glyph, kTileSize));
  }
  pSink.Png("Assets/GameRes/Sprite/Res1/Tile", TileImage(kTileSize));
}

}  // namespace bake

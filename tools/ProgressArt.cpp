/*
 * Draws the pictures for the level map, the daily board and sharing, and hands them to the sink
 * under the UI folder. The four icon functions share one signature because RoundButton receives
 * them as arguments; they draw around the origin and pass the colour and growth they are given on
 * to their strokes and fills. The other helpers return finished surfaces. Those with a shadow draw
 * the shape on a surface of its own first, as the shadow is made from that shape's alpha.
 */
#include "tools/ProgressArt.h"

#include <cmath>
#include <numbers>

#include "tools/AssetSink.h"
#include "tools/FruitArt.h"
#include "tools/Palette.h"
#include "tools/UiArt.h"

namespace bake {

namespace {

constexpr double kPi = std::numbers::pi;
const Rgba kWhite = Hex(0xffffff);

// A folded map of three panels with a pin in the middle one.
void MapIcon(cairo_t* pCr, Rgba pColour, double pGrow, bool pOutline) {
  cairo_set_line_join(pCr, CAIRO_LINE_JOIN_ROUND);
  cairo_new_path(pCr);
  // Top and bottom edges zigzag together: at each of the four x positions the sheet is 58 units
  // high, shifted up or down by 8, which makes three slanted panels that look folded.
  cairo_move_to(pCr, -36, -24);
  cairo_line_to(pCr, -12, -32);
  cairo_line_to(pCr, 12, -24);
  cairo_line_to(pCr, 36, -32);
  cairo_line_to(pCr, 36, 26);
  cairo_line_to(pCr, 12, 34);
  cairo_line_to(pCr, -12, 26);
  cairo_line_to(pCr, -36, 34);
  cairo_close_path(pCr);
  FillOrOutline(pCr, pColour, pGrow);
  // In outline mode the sheet alone is drawn; folds and pin lie inside it and would add nothing to
  // its contour.
  if (pOutline)
    return;
  cairo_new_path(pCr);
  cairo_move_to(pCr, -12, -32);
  cairo_line_to(pCr, -12, 26);
  cairo_move_to(pCr, 12, -24);
  cairo_line_to(pCr, 12, 34);
  StrokeOrOutline(pCr, 3, Hex(0x9fd3ee), 0);
  cairo_new_path(pCr);
  // The pin's head is 18 units wide in a middle panel of 24, so it keeps 3 units clear of each
  // fold.
  cairo_arc(pCr, 0, -4, 9, 0, 2 * kPi);
  SetColor(pCr, kBerry);
  cairo_fill(pCr);
  cairo_arc(pCr, 0, -4, 3.5, 0, 2 * kPi);
  SetColor(pCr, kWhite);
  cairo_fill(pCr);
}

// A calendar page on two rings, one day marked with a star.
void CalendarIcon(cairo_t* pCr, Rgba pColour, double pGrow, bool pOutline) {
  cairo_new_path(pCr);
  RoundedRect(pCr, -32, -26, 64, 60, 9);
  FillOrOutline(pCr, pColour, pGrow);
  cairo_set_line_cap(pCr, CAIRO_LINE_CAP_ROUND);
  cairo_new_path(pCr);
  // The rings run from -36 to -20 and so straddle the page's top edge at -26.
  cairo_move_to(pCr, -16, -36);
  cairo_line_to(pCr, -16, -20);
  cairo_move_to(pCr, 16, -36);
  cairo_line_to(pCr, 16, -20);
  StrokeOrOutline(pCr, 8, pOutline ? pColour : kWoodDark, pGrow);
  if (pOutline)
    return;
  // The red band is a plain rectangle, so it is clipped to the page to follow its rounded corners.
  // The restore lifts the clip again for the days below.
  cairo_save(pCr);
  RoundedRect(pCr, -32, -26, 64, 60, 9);
  cairo_clip(pCr);
  cairo_rectangle(pCr, -32, -26, 64, 16);
  SetColor(pCr, kBerry);
  cairo_fill(pCr);
  cairo_restore(pCr);
  for (int row = 0; row < 2; ++row) {
    for (int column = 0; column < 3; ++column) {
      // The last cell would cover 12 to 24 across and 15 to 26 down. It is left out because the
      // star, centred on (18, 20), takes its place.
      if (row == 1 && column == 2)
        continue;
      RoundedRect(pCr, -24 + column * 18, -2 + row * 17, 12, 11, 2.5);
      SetColor(pCr, Hex(0xd9c3a5));
      cairo_fill(pCr);
    }
  }
  Star(pCr, 18, 20, 11, 5);
  SetColor(pCr, kGoldDeep);
  cairo_fill(pCr);
}

// Three dots joined by two lines.
void ShareIcon(cairo_t* pCr, Rgba pColour, double pGrow, bool) {
  cairo_set_line_cap(pCr, CAIRO_LINE_CAP_ROUND);
  cairo_new_path(pCr);
  cairo_move_to(pCr, 22, -24);
  cairo_line_to(pCr, -20, 0);
  cairo_line_to(pCr, 22, 24);
  StrokeOrOutline(pCr, 8, pColour, pGrow);
  cairo_new_path(pCr);
  cairo_arc(pCr, 22, -24, 12, 0, 2 * kPi);
  // Each dot starts its own sub-path; otherwise lines would join the dots and the fill would cover
  // the area between them.
  cairo_new_sub_path(pCr);
  cairo_arc(pCr, -20, 0, 12, 0, 2 * kPi);
  cairo_new_sub_path(pCr);
  cairo_arc(pCr, 22, 24, 12, 0, 2 * kPi);
  FillOrOutline(pCr, pColour, pGrow);
}

// An arrow pointing left.
void BackIcon(cairo_t* pCr, Rgba pColour, double pGrow, bool) {
  cairo_set_line_cap(pCr, CAIRO_LINE_CAP_ROUND);
  cairo_new_path(pCr);
  cairo_move_to(pCr, 28, 0);
  // The shaft stops at -8, inside the head whose back edge is at -4, so no gap shows between them.
  cairo_line_to(pCr, -8, 0);
  StrokeOrOutline(pCr, 13, pColour, pGrow);
  cairo_set_line_join(pCr, CAIRO_LINE_JOIN_ROUND);
  cairo_new_path(pCr);
  cairo_move_to(pCr, -32, 0);
  cairo_line_to(pCr, -4, -26);
  cairo_line_to(pCr, -4, 26);
  cairo_close_path(pCr);
  SetColor(pCr, pColour);
  // Stroking the head in its own colour with round joins softens its corners and widens it by half
  // the line width: with no growth the tip at -32 reaches -35.
  cairo_set_line_width(pCr, 6 + pGrow);
  cairo_stroke_preserve(pCr);
  cairo_fill(pCr);
}

// A padlock for a level that is not open yet.
Surface Lock() {
  constexpr int kSize = 48;
  Surface art = NewSurface(kSize, kSize);
  {
    Context cr = NewContext(art);
    cairo_t* c = cr.get();
    cairo_set_line_cap(c, CAIRO_LINE_CAP_ROUND);
    // With y downwards, the angles from pi to 2 pi trace the upper half circle, from (14, 20) over
    // the top to (34, 20). Both legs run on to 24, and the body drawn next from 22 hides their
    // ends.
    cairo_arc(c, 24, 20, 10, kPi, 2 * kPi);
    cairo_line_to(c, 34, 24);
    cairo_move_to(c, 14, 24);
    cairo_line_to(c, 14, 20);
    cairo_set_line_width(c, 5);
    SetColor(c, kGreyDeep);
    cairo_stroke(c);
    RoundedRect(c, 9, 22, 30, 20, 5);
    SetVerticalGradient(c, 22, 42, Hex(0xd2b48a), Hex(0x9c7a52));
    cairo_fill_preserve(c);
    cairo_set_line_width(c, 2);
    SetColor(c, Hex(0x6b4a2c));
    cairo_stroke(c);
    // Circle and slot are one path: the stroke draws the slot and the circle's rim, the fill
    // closes the circle's middle.
    cairo_arc(c, 24, 30, 3.5, 0, 2 * kPi);
    cairo_move_to(c, 24, 31);
    cairo_line_to(c, 24, 37);
    SetColor(c, Hex(0x5a3a20));
    cairo_set_line_width(c, 3);
    cairo_stroke_preserve(c);
    cairo_fill(c);
  }
  Surface out = NewSurface(kSize, kSize);
  Context cr = NewContext(out);
  PaintShadow(cr.get(), art, 0, 1.5, WithAlpha(kInk, 0.35), 2);
  cairo_set_source_surface(cr.get(), art.get(), 0, 0);
  cairo_paint(cr.get());
  return out;
}

// A red rosette with a scalloped rim, the ground of the "new best" word.
Surface NewBestBadge() {
  constexpr int kSize = 120;
  constexpr double kCentre = kSize / 2.0;
  constexpr int kBumps = 16;
  const auto rosette = [](cairo_t* pCr, double pRadius, double pBump) {
    // Sixteen bumps sit on the rim of a disc, 22.5 degrees apart. At radius 44 their centres are
    // about 17.2 apart, less than a bump's width of 18, so they overlap. All arcs run the same
    // way, so overlapping parts stay filled under cairo's default rule.
    cairo_new_path(pCr);
    for (int i = 0; i < kBumps; ++i) {
      const double angle = 2 * kPi * i / kBumps;
      cairo_arc(pCr, kCentre + pRadius * std::cos(angle), kCentre + pRadius * std::sin(angle), pBump, 0,
                2 * kPi);
      cairo_new_sub_path(pCr);
    }
    cairo_arc(pCr, kCentre, kCentre, pRadius, 0, 2 * kPi);
  };
  Surface shape = NewSurface(kSize, kSize);
  {
    Context sc = NewContext(shape);
    rosette(sc.get(), 44, 9);
    SetColor(sc.get(), kInk);
    cairo_fill(sc.get());
  }
  Surface out = NewSurface(kSize, kSize);
  Context cr = NewContext(out);
  cairo_t* c = cr.get();
  PaintShadow(c, shape, 0, 3, WithAlpha(kInk, 0.4), 3);
  // The dark rosette reaches 53 from the centre and the lighter one 50, which leaves a dark rim of
  // 3 at the tips and 7 pixels outside for the shadow.
  rosette(c, 44, 9);
  SetColor(c, kBerryDeep);
  cairo_fill(c);
  rosette(c, 42, 8);
  SetVerticalGradient(c, 8, 112, Hex(0xff7a8c), kBerry);
  cairo_fill(c);
  cairo_arc(c, kCentre, kCentre, 38, 0, 2 * kPi);
  cairo_set_line_width(c, 3);
  SetColor(c, Hex(0xfff1c2));
  cairo_stroke(c);
  cairo_save(c);
  cairo_translate(c, kCentre, kCentre - 18);
  // A unit circle stretched to 26 by 12 gives the ellipse of the highlight. The path keeps that
  // shape after the restore.
  cairo_scale(c, 26, 12);
  cairo_arc(c, 0, 0, 1, 0, 2 * kPi);
  cairo_restore(c);
  SetColor(c, Hex(0xffffff, 0.25));
  cairo_fill(c);
  return out;
}

// The tile of a level not open yet: the board's tile greyed.
Surface LockedTile() {
  Surface out = TileImage(80);
  Context cr = NewContext(out);
  // This operator tints only where the tile already has paint and keeps its alpha, so the clear
  // corners stay clear. The result is 42 percent grey and 58 percent tile.
  cairo_set_operator(cr.get(), CAIRO_OPERATOR_ATOP);
  SetColor(cr.get(), Hex(0x8f8274, 0.42));
  cairo_paint(cr.get());
  return out;
}

// A level's stars in a row under its number: pStars of three gold, the others grey, the middle one a
// little larger and higher, as on the game-over panel.
Surface MapStars(int pStars) {
  constexpr int kWidth = 144;
  constexpr int kHeight = 52;
  const Surface gold = StarImage(Hex(0xfff27a), Hex(0xffb81c), Hex(0xc96a10), true);
  const Surface grey = StarImage(Hex(0xd8d2ca), Hex(0x9d958c), Hex(0x6d665f), false);
  Surface out = NewSurface(kWidth, kHeight);
  Context cr = NewContext(out);
  cairo_t* c = cr.get();
  // Centres and sizes of the three stars. Their boxes span 3 to 49, 46 to 98 and 95 to 141, so
  // neighbours overlap by 3 pixels within the 144.
  const struct {
    double x;
    double y;
    double size;
  } places[] = {{26, 28, 46}, {72, 24, 52}, {118, 28, 46}};
  for (int n = 0; n < 3; ++n) {
    cairo_save(c);
    cairo_translate(c, places[n].x - places[n].size / 2, places[n].y - places[n].size / 2);
    // The star pictures are taken as 96 pixels wide and scaled to the size of their place, 46 or
    // 52.
    cairo_scale(c, places[n].size / 96, places[n].size / 96);
    // Gold fills from the left: 0 leaves all three grey, and 3 or more makes all three gold.
    cairo_set_source_surface(c, (n < pStars ? gold : grey).get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(c), CAIRO_FILTER_BEST);
    cairo_paint(c);
    cairo_restore(c);
  }
  return out;
}

}  // namespace

void BakeProgressArt(AssetSink& pSink) {
  const std::string ui = "Assets/GameRes/Sprite/UI/";
  pSink.Png(ui + "BtnMap", RoundButton(88, kSky, kSkyDeep, MapIcon));
  pSink.Png(ui + "BtnDaily", RoundButton(88, kBerry, kBerryDeep, CalendarIcon));
  pSink.Png(ui + "PanelBtnShare", RoundButton(120, kLeaf, kLeafDeep, ShareIcon));
  pSink.Png(ui + "PanelBtnBack", RoundButton(120, kSky, kSkyDeep, BackIcon));
  pSink.Png(ui + "MapLock", Lock());
  pSink.Png(ui + "NewBestBadge", NewBestBadge());
  pSink.Png(ui + "DailyBoard", Board(600, 456, 84));
  pSink.Png(ui + "MapTileLocked", LockedTile());
  // One picture for each possible result, 0 to 3 stars, with the count as the end of its name.
  for (int stars = 0; stars <= 3; ++stars)
    pSink.Png(ui + "MapStars" + std::to_string(stars), MapStars(stars));
}

}  // namespace bake

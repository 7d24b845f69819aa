/*
 * Draws the interface pictures with Cairo, each on its own surface, and passes them to the sink
 * under path-like names. Pictures with a shadow are built in layers: a plain silhouette or the
 * finished art, the shadow cast from it, then the coloured shapes on top. Round buttons call their
 * icon function twice, first as a thick dark outline and then in colour. Fill and stroke consume
 * the current path, so a shape is either kept with a preserve call or built again for its next
 * layer.
 */
#include "tools/UiArt.h"

#include <cmath>
#include <functional>
#include <numbers>

#include "tools/AssetSink.h"
#include "tools/Palette.h"

namespace bake {

namespace {

constexpr double kPi = std::numbers::pi;
const Rgba kWhite = Hex(0xffffff);
const Rgba kTrack = Hex(0x4a2a16);

}  // namespace

// Strokes the current path and clears it. pGrow is added to the full line width, so half of it
// shows on each side: width 12 with 9 becomes 21, a rim of 4.5 round the normal stroke.
void StrokeOrOutline(cairo_t* pCr, double pWidth, Rgba pColour, double pGrow) {
  cairo_set_line_width(pCr, pWidth + pGrow);
  SetColor(pCr, pColour);
  cairo_stroke(pCr);
}

// A fill has no width to enlarge, so the outline pass also strokes the edge; the line is centred
// on it and pGrow = 9 pushes the shape out by 4.5. The stroke has to preserve the path or the fill
// would find nothing.
void FillOrOutline(cairo_t* pCr, Rgba pColour, double pGrow) {
  SetColor(pCr, pColour);
  if (pGrow > 0) {
    cairo_set_line_width(pCr, pGrow);
    cairo_stroke_preserve(pCr);
  }
  cairo_fill(pCr);
}

namespace {

// Icons are drawn around the origin, in units that RoundButton scales to the button. The unnamed
// flag is there to fit the common icon signature; this icon has the same shape in both passes.
void PauseIcon(cairo_t* pCr, Rgba pColour, double pGrow, bool) {
  RoundedRect(pCr, -24, -30, 16, 60, 6);
  RoundedRect(pCr, 8, -30, 16, 60, 6);
  FillOrOutline(pCr, pColour, pGrow);
}

// Adds a triangle to the path for the caller to fill; its tip lies pSize ahead of (pX, pY) along
// pAngle. Cairo keeps path points already transformed, so restoring the matrix leaves the triangle
// where it was placed.
void ArrowHead(cairo_t* pCr, double pX, double pY, double pAngle, double pSize) {
  cairo_save(pCr);
  cairo_translate(pCr, pX, pY);
  cairo_rotate(pCr, pAngle);
  cairo_move_to(pCr, pSize, 0);
  cairo_line_to(pCr, -pSize * 0.6, -pSize * 0.85);
  cairo_line_to(pCr, -pSize * 0.6, pSize * 0.85);
  cairo_close_path(pCr);
  cairo_restore(pCr);
}

// An arc from a to b (radians, clockwise) ending in an arrow head.
void CircularArrow(cairo_t* pCr, double pRadius, double pFrom, double pTo, Rgba pColour, double pGrow) {
  cairo_set_line_cap(pCr, CAIRO_LINE_CAP_ROUND);
  cairo_new_path(pCr);
  // The line stops 0.25 rad early, 7 units at radius 28, so that its round cap ends under the
  // arrow head instead of showing past it.
  cairo_arc(pCr, 0, 0, pRadius, pFrom, pTo - 0.25);
  StrokeOrOutline(pCr, 12, pColour, pGrow);
  // The direction of travel is a quarter turn ahead of the radius: at pTo = 0 the head sits to the
  // right of the centre and points down, as y grows downwards.
  ArrowHead(pCr, pRadius * std::cos(pTo), pRadius * std::sin(pTo), pTo + kPi / 2, 16);
  FillOrOutline(pCr, pColour, pGrow);
}

void ReshuffleIcon(cairo_t* pCr, Rgba pColour, double pGrow, bool) {
  CircularArrow(pCr, 28, -kPi * 0.95, -kPi * 0.12, pColour, pGrow);
  CircularArrow(pCr, 28, kPi * 0.05, kPi * 0.88, pColour, pGrow);
}

// One arc of 1.7 pi, leaving a gap of 0.3 pi centred on the top.
void RetryIcon(cairo_t* pCr, Rgba pColour, double pGrow, bool) {
  CircularArrow(pCr, 26, -kPi * 0.35, kPi * 1.35, pColour, pGrow);
}

// The handle comes first so that the rim covers its inner end. In the outline pass all parts take
// the one colour, and the glass and glint are left out because the second pass paints them.
void MagnifierIcon(cairo_t* pCr, Rgba pColour, double pGrow, bool pOutline) {
  cairo_set_line_cap(pCr, CAIRO_LINE_CAP_ROUND);
  cairo_new_path(pCr);
  cairo_move_to(pCr, 12, 12);
  cairo_line_to(pCr, 32, 32);
  StrokeOrOutline(pCr, 14, pOutline ? pColour : Hex(0xf7e7c4), pGrow);
  cairo_arc(pCr, -6, -6, 24, 0, 2 * kPi);
  if (!pOutline) {
    SetRadialGradient(pCr, -14, -14, 30, Hex(0xe9fbff), Hex(0x9fdcf5));
    cairo_fill_preserve(pCr);
  }
  StrokeOrOutline(pCr, 9, pColour, pGrow);
  if (!pOutline) {
    cairo_arc(pCr, -6, -6, 15, kPi * 1.05, kPi * 1.45);
    cairo_set_line_cap(pCr, CAIRO_LINE_CAP_ROUND);
    StrokeOrOutline(pCr, 5, kWhite, 0);
  }
}

// Painted from back to front: fuse, neck, body, spark. Each part is finished before the next
// begins, so the body hides part of the neck's lower edge.
void BombIcon(cairo_t* pCr, Rgba pColour, double pGrow, bool pOutline) {
  cairo_set_line_cap(pCr, CAIRO_LINE_CAP_ROUND);
  cairo_new_path(pCr);
  cairo_move_to(pCr, 10, -22);
  cairo_curve_to(pCr, 14, -34, 22, -36, 28, -30);
  StrokeOrOutline(pCr, 6, pOutline ? pColour : Hex(0xc79a5b), pGrow);
  RoundedRect(pCr, 2, -30, 16, 12, 3);
  FillOrOutline(pCr, pOutline ? pColour : Hex(0x4a4f63), pGrow);
  cairo_arc(pCr, -4, 6, 28, 0, 2 * kPi);
  if (pOutline) {
    FillOrOutline(pCr, pColour, pGrow);
  } else {
    SetRadialGradient(pCr, -14, -4, 34, Hex(0x6b7391), Hex(0x262a3a));
    cairo_fill(pCr);
    cairo_arc(pCr, -4, 6, 19, kPi * 1.1, kPi * 1.45);
    StrokeOrOutline(pCr, 5, Hex(0xffffff, 0.7), 0);
  }
  // The spark's outline is a larger star with blunter points, on top of the added stroke, so a
  // clear dark edge remains around the smaller star drawn in the second pass.
  Star(pCr, 30, -32, pOutline ? 16 : 13, pOutline ? 8 : 5.5);
  FillOrOutline(pCr, pOutline ? pColour : kGold, pOutline ? pGrow : 0);
  if (!pOutline) {
    cairo_arc(pCr, 30, -32, 4, 0, 2 * kPi);
    SetColor(pCr, kWhite);
    cairo_fill(pCr);
  }
}

// Strokes 5 units even when pGrow is 0, which FillOrOutline would not do: the round joins then
// soften the corners, and both passes keep the same shape.
void Speaker(cairo_t* pCr, Rgba pColour, double pGrow) {
  cairo_new_path(pCr);
  cairo_move_to(pCr, -34, -12);
  cairo_line_to(pCr, -20, -12);
  cairo_line_to(pCr, -2, -28);
  cairo_line_to(pCr, -2, 28);
  cairo_line_to(pCr, -20, 12);
  cairo_line_to(pCr, -34, 12);
  cairo_close_path(pCr);
  cairo_set_line_join(pCr, CAIRO_LINE_JOIN_ROUND);
  SetColor(pCr, pColour);
  cairo_set_line_width(pCr, 5 + pGrow);
  cairo_stroke_preserve(pCr);
  cairo_fill(pCr);
}

void SoundOnIcon(cairo_t* pCr, Rgba pColour, double pGrow, bool) {
  Speaker(pCr, pColour, pGrow);
  cairo_set_line_cap(pCr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < 2; ++i) {
    cairo_new_path(pCr);
    cairo_arc(pCr, -2, 0, 16 + i * 14, -kPi / 4, kPi / 4);
    StrokeOrOutline(pCr, 7, pColour, pGrow);
  }
}

void SoundOffIcon(cairo_t* pCr, Rgba pColour, double pGrow, bool) {
  Speaker(pCr, pColour, pGrow);
  cairo_set_line_cap(pCr, CAIRO_LINE_CAP_ROUND);
  cairo_new_path(pCr);
  cairo_move_to(pCr, 12, -14);
  cairo_line_to(pCr, 36, 14);
  cairo_move_to(pCr, 36, -14);
  cairo_line_to(pCr, 12, 14);
  StrokeOrOutline(pCr, 8, pColour, pGrow);
}

void MenuIcon(cairo_t* pCr, Rgba pColour, double pGrow, bool) {
  cairo_set_line_cap(pCr, CAIRO_LINE_CAP_ROUND);
  cairo_new_path(pCr);
  for (int i = -1; i <= 1; ++i) {
    cairo_move_to(pCr, -24, i * 20);
    cairo_line_to(pCr, 24, i * 20);
  }
  StrokeOrOutline(pCr, 11, pColour, pGrow);
}

void NextIcon(cairo_t* pCr, Rgba pColour, double pGrow, bool) {
  cairo_set_line_join(pCr, CAIRO_LINE_JOIN_ROUND);
  cairo_new_path(pCr);
  cairo_move_to(pCr, -18, -28);
  cairo_line_to(pCr, 28, 0);
  cairo_line_to(pCr, -18, 28);
  cairo_close_path(pCr);
  SetColor(pCr, pColour);
  cairo_set_line_width(pCr, 8 + pGrow);
  cairo_stroke_preserve(pCr);
  cairo_fill(pCr);
}

void TrophyIcon(cairo_t* pCr, Rgba pColour, double pGrow, bool pOutline) {
  const Rgba gold = pOutline ? pColour : kGold;
  cairo_set_line_cap(pCr, CAIRO_LINE_CAP_ROUND);
  cairo_new_path(pCr);
  cairo_arc(pCr, -24, -14, 11, kPi / 2, kPi * 1.5);
  // Without a new sub-path Cairo would draw a line from the end of the left handle to the start of
  // the right one. The negative arc sweeps through angle 0, which mirrors the left handle.
  cairo_new_sub_path(pCr);
  cairo_arc_negative(pCr, 24, -14, 11, kPi / 2, -kPi / 2);
  StrokeOrOutline(pCr, 6, gold, pGrow);
  cairo_new_path(pCr);
  cairo_move_to(pCr, -26, -28);
  cairo_line_to(pCr, 26, -28);
  cairo_curve_to(pCr, 26, 4, 14, 12, 0, 12);
  cairo_curve_to(pCr, -14, 12, -26, 4, -26, -28);
  cairo_close_path(pCr);
  RoundedRect(pCr, -6, 10, 12, 14, 2);
  RoundedRect(pCr, -20, 22, 40, 10, 4);
  FillOrOutline(pCr, gold, pGrow);
  if (!pOutline) {
    Star(pCr, 0, -10, 10, 4.5);
    SetColor(pCr, kWhite);
    cairo_fill(pCr);
  }
}

}  // namespace

Surface RoundButton(int pSize, Rgba pBase, Rgba pDeep, const Icon& pIcon) {
  Surface out = NewSurface(pSize, pSize);
  Context cr = NewContext(out);
  cairo_t* c = cr.get();
  const double centre = pSize / 2.0;
  // At size 112 the radius is 47.04 and the lift 4.48, so the lower disc ends at about 107.5 and
  // the rest of the picture is room for the shadow.
  const double radius = pSize / 2.0 - pSize * 0.08;
  const double lift = pSize * 0.04;

  // The silhouette from which PaintShadow makes the shadow. Its context lives in an inner block so
  // that it is gone before the surface is used.
  Surface body = NewSurface(pSize, pSize);
  {
    Context bc = NewContext(body);
    cairo_arc(bc.get(), centre, centre + lift, radius, 0, 2 * kPi);
    SetColor(bc.get(), kInk);
    cairo_fill(bc.get());
  }
  PaintShadow(c, body, 0, pSize * 0.02, WithAlpha(kInk, 0.4), 3);

  cairo_arc(c, centre, centre + lift, radius, 0, 2 * kPi);
  SetColor(c, pDeep);
  cairo_fill(c);
  // The face sits 1.5 lifts above the deep-coloured disc, about 6.7 px at size 112, and the
  // crescent left uncovered below reads as the button's thickness.
  cairo_arc(c, centre, centre - lift * 0.5, radius, 0, 2 * kPi);
  SetVerticalGradient(c, centre - radius, centre + radius, Mix(pBase, kWhite, 0.35), pBase);
  cairo_fill_preserve(c);
  cairo_set_line_width(c, pSize * 0.03);
  SetColor(c, Hex(0xffffff, 0.75));
  cairo_stroke(c);

  // An ellipse made by scaling a unit circle. The matrix is restored before the fill so that the
  // gradient, whose ends are given in pixels, is not scaled with it.
  cairo_save(c);
  cairo_translate(c, centre, centre - radius * 0.42);
  cairo_scale(c, radius * 0.72, radius * 0.4);
  cairo_arc(c, 0, 0, 1, 0, 2 * kPi);
  cairo_restore(c);
  SetVerticalGradient(c, centre - radius * 0.85, centre, Hex(0xffffff, 0.5), Hex(0xffffff, 0.02));
  cairo_fill(c);

  cairo_save(c);
  cairo_translate(c, centre, centre - lift * 0.5);
  // Fits a drawing of about 100 units to 1.3 radii: at size 112 one unit is 0.61 px. The outline
  // of 4.5 units then comes to about 2.8 px.
  const double scale = radius * 1.3 / 100;
  cairo_scale(c, scale, scale);
  // The outline must come first, as the white pass covers its middle and leaves only the rim.
  pIcon(c, Mix(pDeep, kInk, 0.3), 9, true);
  pIcon(c, kWhite, 0, false);
  cairo_restore(c);
  return out;
}

namespace {

Surface Badge() {
  constexpr int kSize = 44;
  Surface out = NewSurface(kSize, kSize);
  Context cr = NewContext(out);
  cairo_t* c = cr.get();
  Surface disc = NewSurface(kSize, kSize);
  {
    Context dc = NewContext(disc);
    cairo_arc(dc.get(), 22, 21, 18, 0, 2 * kPi);
    SetColor(dc.get(), kInk);
    cairo_fill(dc.get());
  }
  PaintShadow(c, disc, 0, 1.5, WithAlpha(kInk, 0.45), 2);
  cairo_arc(c, 22, 21, 17, 0, 2 * kPi);
  SetVerticalGradient(c, 4, 38, Hex(0xff6b6b), Hex(0xd42a3a));
  cairo_fill_preserve(c);
  cairo_set_line_width(c, 3);
  SetColor(c, kWhite);
  cairo_stroke(c);
  return out;
}

Surface TopBar() {
  constexpr int kWidth = 676;
  constexpr int kHeight = 112;
  constexpr double kBody = 82;
  // The bar is drawn on its own surface first so that the shadow is cast by the finished outline,
  // scallops included; the art then goes over the shadow.
  Surface art = NewSurface(kWidth, kHeight);
  {
    Context cr = NewContext(art);
    cairo_t* c = cr.get();
    cairo_rectangle(c, 0, 0, kWidth, kBody);
    SetVerticalGradient(c, 0, kBody, Hex(0xffb347), kOrangeDeep);
    cairo_fill(c);
    cairo_rectangle(c, 0, 0, kWidth, 4);
    SetColor(c, Hex(0xffffff, 0.35));
    cairo_fill(c);
    // An awning edge of alternating scallops, like a market stall's canopy.
    constexpr int kScallops = 16;
    const double step = static_cast<double>(kWidth) / kScallops;
    for (int i = 0; i < kScallops; ++i) {
      const double x = i * step;
      cairo_new_path(c);
      cairo_move_to(c, x, kBody - 2);
      cairo_line_to(c, x + step, kBody - 2);
      // From 0 to pi is the lower half circle, since y grows downwards. The radius is half of
      // 42.25 px, so the scallops reach about y = 101 and leave 11 px for the shadow.
      cairo_arc(c, x + step / 2, kBody - 2, step / 2, 0, kPi);
      cairo_close_path(c);
      SetColor(c, i % 2 == 0 ? kCream : kOrange);
      cairo_fill(c);
    }
    cairo_rectangle(c, 0, kBody - 6, kWidth, 5);
    SetColor(c, Mix(kOrangeDeep, kInk, 0.3));
    cairo_fill(c);
  }
  Surface out = NewSurface(kWidth, kHeight);
  Context cr = NewContext(out);
  PaintShadow(cr.get(), art, 0, 4, WithAlpha(kInk, 0.35), 4);
  cairo_set_source_surface(cr.get(), art.get(), 0, 0);
  cairo_paint(cr.get());
  return out;
}

Surface BottomBar() {
  constexpr int kWidth = 676;
  constexpr int kHeight = 150;
  Surface art = NewSurface(kWidth, kHeight);
  {
    Context cr = NewContext(art);
    cairo_t* c = cr.get();
    // The shape is 40 px taller than the picture, so its lower rounded corners fall outside and
    // the bar meets the bottom edge square.
    RoundedRect(c, 0, 14, kWidth, kHeight + 40, 34);
    SetVerticalGradient(c, 14, kHeight, Hex(0xcf8a4c), kWoodDark);
    cairo_fill(c);
    // Planks of the counter.
    for (int i = 1; i < 3; ++i) {
      cairo_rectangle(c, 0, 14 + i * 44, kWidth, 2);
      SetColor(c, Hex(0x000000, 0.12));
      cairo_fill(c);
    }
    RoundedRect(c, 0, 14, kWidth, 16, 8);
    SetVerticalGradient(c, 14, 30, Hex(0xffffff, 0.35), Hex(0xffffff, 0));
    cairo_fill(c);
  }
  Surface out = NewSurface(kWidth, kHeight);
  Context cr = NewContext(out);
  // The shadow is moved up, not down, as the bar's only free edge is its top.
  PaintShadow(cr.get(), art, 0, -4, WithAlpha(kInk, 0.35), 5);
  cairo_set_source_surface(cr.get(), art.get(), 0, 0);
  cairo_paint(cr.get());
  return out;
}

Surface TimeBarFrame() {
  Surface out = NewSurface(440, 44);
  Context cr = NewContext(out);
  cairo_t* c = cr.get();
  Pill(c, 1, 1, 438, 42);
  SetVerticalGradient(c, 0, 44, kCream, kCreamDeep);
  cairo_fill_preserve(c);
  cairo_set_line_width(c, 2);
  SetColor(c, kWoodDark);
  cairo_stroke(c);
  // The track, exactly the fill's 424 x 28 at (8, 8).
  Pill(c, 8, 8, 424, 28);
  SetVerticalGradient(c, 8, 36, Mix(kTrack, Hex(0x000000), 0.35), kTrack);
  cairo_fill(c);
  Pill(c, 8, 8, 424, 28);
  cairo_set_line_width(c, 1.5);
  SetColor(c, Hex(0x000000, 0.35));
  cairo_stroke(c);
  return out;
}

Surface TimeBarFill() {
  Surface out = NewSurface(424, 28);
  Context cr = NewContext(out);
  cairo_t* c = cr.get();
  Pill(c, 0, 0, 424, 28);
  const Pattern fill(cairo_pattern_create_linear(0, 0, 0, 28));
  AddStop(fill.get(), 0, Hex(0xd9ff7a));
  AddStop(fill.get(), 0.45, Hex(0x8fe03a));
  AddStop(fill.get(), 1, Hex(0x3fa52a));
  cairo_set_source(c, fill.get());
  cairo_fill(c);
  Pill(c, 8, 3, 408, 9);
  SetColor(c, Hex(0xffffff, 0.45));
  cairo_fill(c);
  return out;
}

Surface PillButton(int pWidth, int pHeight, Rgba pBase, Rgba pDeep) {
  Surface out = NewSurface(pWidth, pHeight);
  Context cr = NewContext(out);
  cairo_t* c = cr.get();
  const double margin = 8;
  const double w = pWidth - 2 * margin;
  // The extra 6 is the drop of the lower pill: at height 120, h is 98 and that pill ends at 8 + 6
  // + 98 = 112, a full margin above the edge.
  const double h = pHeight - 2 * margin - 6;
  Surface body = NewSurface(pWidth, pHeight);
  {
    Context bc = NewContext(body);
    Pill(bc.get(), margin, margin + 6, w, h);
    SetColor(bc.get(), kInk);
    cairo_fill(bc.get());
  }
  PaintShadow(c, body, 0, 2, WithAlpha(kInk, 0.4), 4);
  Pill(c, margin, margin + 6, w, h);
  SetColor(c, pDeep);
  cairo_fill(c);
  Pill(c, margin, margin, w, h);
  SetVerticalGradient(c, margin, margin + h, Mix(pBase, kWhite, 0.3), pBase);
  cairo_fill_preserve(c);
  cairo_set_line_width(c, 3);
  SetColor(c, Hex(0xffffff, 0.8));
  cairo_stroke(c);
  Pill(c, margin + h * 0.3, margin + 5, w - h * 0.6, h * 0.38);
  SetVerticalGradient(c, margin + 5, margin + 5 + h * 0.38, Hex(0xffffff, 0.5), Hex(0xffffff, 0.05));
  cairo_fill(c);
  return out;
}

}  // namespace

Surface Board(int pWidth, int pHeight, double pHeader) {
  Surface art = NewSurface(pWidth, pHeight);
  const double margin = 12;
  const double w = pWidth - 2 * margin;
  const double h = pHeight - 2 * margin;
  {
    Context cr = NewContext(art);
    cairo_t* c = cr.get();
    RoundedRect(c, margin, margin, w, h, 44);
    SetVerticalGradient(c, margin, margin + h, Hex(0xd08a4a), kWoodDark);
    cairo_fill(c);
    RoundedRect(c, margin + 4, margin + 4, w - 8, h - 8, 40);
    cairo_set_line_width(c, 2);
    SetColor(c, Hex(0xffffff, 0.3));
    cairo_stroke(c);
    const double inset = 18;
    RoundedRect(c, margin + inset, margin + inset, w - 2 * inset, h - 2 * inset, 30);
    SetVerticalGradient(c, margin + inset, margin + h - inset, kCream, kCreamDeep);
    cairo_fill(c);
    // The header band behind the title.
    cairo_save(c);
    // The band is a plain rectangle, so it is clipped to the cream panel's outline to get round
    // upper corners. The clip stays in force for the scallops and the inner shadow until the
    // restore below.
    RoundedRect(c, margin + inset, margin + inset, w - 2 * inset, h - 2 * inset, 30);
    cairo_clip(c);
    cairo_rectangle(c, 0, 0, pWidth, margin + inset + pHeader);
    SetVerticalGradient(c, margin + inset, margin + inset + pHeader, Hex(0xffc36b), kOrange);
    cairo_fill(c);
    // The band ends in the same awning scallops as the top bar.
    const double edge = margin + inset + pHeader;
    // Rounded down to whole scallops and then stretched to fit: a board 600 wide leaves 540 px,
    // which gives 13 scallops of about 41.5 px instead of 13.5 of 40.
    const int scallops = static_cast<int>((w - 2 * inset) / 40);
    const double step = (w - 2 * inset) / scallops;
    for (int i = 0; i < scallops; ++i) {
      cairo_arc(c, margin + inset + step * (i + 0.5), edge, step / 2, 0, kPi);
      cairo_close_path(c);
    }
    SetColor(c, kOrange);
    cairo_fill(c);
    cairo_rectangle(c, 0, edge - 3, pWidth, 3);
    SetColor(c, Hex(0x000000, 0.1));
    cairo_fill(c);
    // A soft inner shadow under the frame.
    RoundedRect(c, margin + inset, margin + inset, w - 2 * inset, h - 2 * inset, 30);
    // Centred on the clip's edge, so only the inner 3 px of the 6 are seen.
    cairo_set_line_width(c, 6);
    SetColor(c, Hex(0x000000, 0.1));
    cairo_stroke(c);
    cairo_restore(c);
  }
  Surface out = NewSurface(pWidth, pHeight);
  Context cr = NewContext(out);
  PaintShadow(cr.get(), art, 0, 6, WithAlpha(kInk, 0.45), 6);
  cairo_set_source_surface(cr.get(), art.get(), 0, 0);
  cairo_paint(cr.get());
  return out;
}

Surface StarImage(Rgba pTop, Rgba pBottom, Rgba pOutline, bool pShine) {
  Surface out = NewSurface(96, 96);
  Context cr = NewContext(out);
  cairo_t* c = cr.get();
  cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
  Surface shape = NewSurface(96, 96);
  {
    Context sc = NewContext(shape);
    Star(sc.get(), 48, 50, 40, 18);
    cairo_set_line_join(sc.get(), CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(sc.get(), 8);
    SetColor(sc.get(), kInk);
    cairo_stroke_preserve(sc.get());
    cairo_fill(sc.get());
  }
  PaintShadow(c, shape, 0, 3, WithAlpha(kInk, 0.35), 3);
  Star(c, 48, 50, 40, 18);
  cairo_set_line_width(c, 8);
  SetColor(c, pOutline);
  // Stroked before it is filled: the fill covers the inner half of the line and leaves 4 px of
  // outline outside the star.
  cairo_stroke_preserve(c);
  SetVerticalGradient(c, 10, 86, pTop, pBottom);
  cairo_fill(c);
  if (pShine) {
    Star(c, 48, 50, 40, 18);
    // Clipping consumes the star's path and keeps the slanted band inside it. The clip can stay in
    // force because nothing is drawn after the band.
    cairo_clip(c);
    cairo_move_to(c, 0, 0);
    cairo_line_to(c, 96, 0);
    cairo_line_to(c, 96, 30);
    cairo_line_to(c, 0, 56);
    cairo_close_path(c);
    SetColor(c, Hex(0xffffff, 0.3));
    cairo_fill(c);
  }
  return out;
}

namespace {

Surface ComboBanner() {
  Surface out = NewSurface(320, 96);
  Context cr = NewContext(out);
  cairo_t* c = cr.get();
  Surface shape = NewSurface(320, 96);
  {
    Context sc = NewContext(shape);
    Pill(sc.get(), 14, 14, 292, 64);
    SetColor(sc.get(), kInk);
    cairo_fill(sc.get());
  }
  PaintShadow(c, shape, 0, 4, WithAlpha(kInk, 0.35), 5);
  Pill(c, 14, 14, 292, 64);
  const Pattern fill(cairo_pattern_create_linear(14, 0, 306, 0));
  AddStop(fill.get(), 0, kBerry);
  AddStop(fill.get(), 0.5, Hex(0xff7a45));
  AddStop(fill.get(), 1, kBerry);
  cairo_set_source(c, fill.get());
  cairo_fill_preserve(c);
  cairo_set_line_width(c, 3);
  SetColor(c, Hex(0xfff1c2));
  cairo_stroke(c);
  Pill(c, 40, 19, 240, 20);
  SetColor(c, Hex(0xffffff, 0.25));
  cairo_fill(c);
  return out;
}

// One corner of the keyboard focus mark: a bright bracket in the top-left quarter of the picture, the
// other corners being the same picture turned. White on a berry rim with a soft glow, so that it reads
// on tiles, on the board's gingham and on every button, and differs from the gold and cyan rings.
Surface FocusCorner() {
  constexpr int kSize = 32;
  Surface out = NewSurface(kSize, kSize);
  const auto bracket = [](cairo_t* pCr) {
    cairo_move_to(pCr, 6, 24);
    cairo_line_to(pCr, 6, 6);
    cairo_line_to(pCr, 24, 6);
  };
  Surface glow = NewSurface(kSize, kSize);
  {
    Context cr = NewContext(glow);
    bracket(cr.get());
    cairo_set_line_width(cr.get(), 9);
    cairo_set_line_cap(cr.get(), CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr.get(), CAIRO_LINE_JOIN_ROUND);
    SetColor(cr.get(), WithAlpha(kBerry, 0.8));
    cairo_stroke(cr.get());
  }
  Blur(glow, 3);
  Context cr = NewContext(out);
  cairo_t* c = cr.get();
  cairo_set_source_surface(c, glow.get(), 0, 0);
  cairo_paint(c);
  cairo_set_line_cap(c, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
  bracket(c);
  // The white line is half the width of the berry one, which leaves a rim of 1.75 px on each side;
  // preserving the path gives both the same course.
  cairo_set_line_width(c, 7);
  SetColor(c, kBerryDeep);
  cairo_stroke_preserve(c);
  cairo_set_line_width(c, 3.5);
  SetColor(c, Hex(0xffffff));
  cairo_stroke(c);
  return out;
}

Surface DebugPlate() {
  Surface out = NewSurface(200, 48);
  Context cr = NewContext(out);
  RoundedRect(cr.get(), 1, 1, 198, 46, 12);
  SetColor(cr.get(), Hex(0x000000, 0.55));
  cairo_fill_preserve(cr.get());
  cairo_set_line_width(cr.get(), 1.5);
  SetColor(cr.get(), Hex(0xffffff, 0.25));
  cairo_stroke(cr.get());
  return out;
}

}  // namespace

// Button colours come in pairs, face and deeper edge, and a board's last figure is the height of
// its header band. The time bar's frame and fill have to change size together, as the frame's
// track is drawn for a fill of 424 by 28.
void BakeUi(AssetSink& pSink) {
  const std::string ui = "Assets/GameRes/Sprite/UI/";
  pSink.Png(ui + "TopBar", TopBar());
  pSink.Png(ui + "FocusCorner", FocusCorner());
  pSink.Png(ui + "TimeBarFrame", TimeBarFrame());
  pSink.Png(ui + "TimeBarFill", TimeBarFill());
  pSink.Png(ui + "BottomBar", BottomBar());
  pSink.Png(ui + "BtnPause", RoundButton(88, kOrange, kOrangeDeep, PauseIcon));
  pSink.Png(ui + "BtnReshuffle", RoundButton(112, kLeaf, kLeafDeep, ReshuffleIcon));
  pSink.Png(ui + "BtnMagnifier", RoundButton(112, kSky, kSkyDeep, MagnifierIcon));
  pSink.Png(ui + "BtnBomb", RoundButton(112, kOrange, kOrangeDeep, BombIcon));
  pSink.Png(ui + "Badge", Badge());
  pSink.Png(ui + "ModeButton1", PillButton(440, 120, kLeaf, kLeafDeep));
  pSink.Png(ui + "ModeButton2", PillButton(440, 120, kOrange, kOrangeDeep));
  pSink.Png(ui + "ModeButton3", PillButton(440, 120, kBerry, kBerryDeep));
  pSink.Png(ui + "BtnRank", RoundButton(88, kGold, kGoldDeep, TrophyIcon));
  pSink.Png("Assets/GameRes/Sprite/Res1/SoundOn", RoundButton(88, kLeaf, kLeafDeep, SoundOnIcon));
  pSink.Png("Assets/GameRes/Sprite/Res1/SoundOff", RoundButton(88, kGrey, kGreyDeep, SoundOffIcon));
  pSink.Png(ui + "GameOverBoard", Board(600, 760, 120));
  pSink.Png(ui + "StarGrey", StarImage(Hex(0xd8d2ca), Hex(0x9d958c), Hex(0x6d665f), false));
  pSink.Png(ui + "StarYellow", StarImage(Hex(0xfff27a), Hex(0xffb81c), Hex(0xc96a10), true));
  pSink.Png(ui + "PanelBtnMenu", RoundButton(120, kSky, kSkyDeep, MenuIcon));
  pSink.Png(ui + "PanelBtnRetry", RoundButton(120, kOrange, kOrangeDeep, RetryIcon));
  pSink.Png(ui + "PanelBtnNext", RoundButton(120, kLeaf, kLeafDeep, NextIcon));
  pSink.Png(ui + "PauseBoard", Board(560, 600, 100));
  pSink.Png(ui + "PauseButton", PillButton(400, 96, kOrange, kOrangeDeep));
  pSink.Png(ui + "ComboBanner", ComboBanner());
  pSink.Png(ui + "DebugLabelBk", DebugPlate());
}

}  // namespace bake

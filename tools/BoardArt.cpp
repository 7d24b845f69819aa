/*
 * Draws the board's effect pictures: the link line and its joint, two looping ring animations and
 * a burst that plays once. Every frame function turns its frame index into a time and draws from
 * that alone, so frames can be baked in any order. The rings share RingPath and RingGlow, while
 * Sparkle serves both the selection ring and the burst. BakeBoardEffects numbers the files from
 * 01, and the contact sheet loads some of them by those names.
 */
#include "tools/BoardArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <string>

#include "tools/AssetSink.h"
#include "tools/Lcg.h"
#include "tools/Palette.h"

namespace bake {

namespace {

constexpr double kTau = 2 * std::numbers::pi;
// The 84 unit ring leaves 6 pixels on each side for the stroke's outer half and the glow.
// WriteContactSheet places rings at -8, -8 from a tile's corner, an offset that goes with this
// size.
constexpr int kRingSize = 96;
constexpr double kRingSide = 84;
constexpr double kRingRadius = 18;
constexpr int kRingFrames = 16;
constexpr int kBurstSize = 160;
constexpr int kBurstFrames = 22;

const Rgba kLineGlow = Hex(0xff7a1a);
const Rgba kLineCore = Hex(0xfffbe0);

// Pads to two digits, as in LLKBox01. snprintf would cut a path longer than 95 characters without
// notice; the ones built here are under 50.
std::string Numbered(const char* pFolder, const char* pName, int pNumber) {
  char path[96];
  std::snprintf(path, sizeof path, "%s%s%02d", pFolder, pName, pNumber);
  return path;
}

// The point a fraction pT of the way round a rounded square, clockwise from the top edge's middle.
void PointOnRing(double pT, double& pX, double& pY) {
  const double half = kRingSide / 2;
  const double straight = kRingSide - 2 * kRingRadius;
  const double arc = kRingRadius * std::numbers::pi / 2;
  const double side = straight + arc;
  double s = std::fmod(pT, 1.0) * 4 * side;
  // Start half-way along the top edge so that the pieces repeat per side.
  s += straight / 2;
  // Close to a full lap the added half edge takes s past four sides, and % 4 brings it back to the
  // top edge.
  const int quarter = static_cast<int>(s / side) % 4;
  const double along = std::fmod(s, side);
  double x = 0;
  double y = 0;
  if (along < straight) {
    x = -half + kRingRadius + along;
    y = -half;
  } else {
    // Runs from straight up to straight right as along crosses the corner, about the corner's own
    // centre.
    const double angle = -std::numbers::pi / 2 + (along - straight) / kRingRadius;
    x = half - kRingRadius + kRingRadius * std::cos(angle);
    y = -half + kRingRadius + kRingRadius * std::sin(angle);
  }
  // Rotate the top-edge frame by a quarter turn per side.
  for (int i = 0; i < quarter; ++i) {
    const double turned = x;
    x = -y;
    y = turned;
  }
  pX = kRingSize / 2.0 + x;
  pY = kRingSize / 2.0 + y;
}

void RingPath(cairo_t* pCr) {
  const double origin = (kRingSize - kRingSide) / 2;
  RoundedRect(pCr, origin, origin, kRingSide, kRingSide, kRingRadius);
}

// A four-pointed twinkle.
void Sparkle(cairo_t* pCr, double pX, double pY, double pSize, Rgba pColor) {
  SetRadialGradient(pCr, pX, pY, pSize * 1.4, WithAlpha(pColor, 0.7 * pColor.a), WithAlpha(pColor, 0));
  cairo_arc(pCr, pX, pY, pSize * 1.4, 0, kTau);
  cairo_fill(pCr);
  cairo_new_sub_path(pCr);
  for (int i = 0; i < 8; ++i) {
    const double angle = i * std::numbers::pi / 4;
    // Even steps are the long tips on the axes, odd ones the notches between them at 0.22 of the
    // size.
    const double radius = i % 2 == 0 ? pSize : pSize * 0.22;
    cairo_line_to(pCr, pX + radius * std::cos(angle), pY + radius * std::sin(angle));
  }
  cairo_close_path(pCr);
  SetColor(pCr, Hex(0xffffff, pColor.a));
  cairo_fill(pCr);
}

Surface RingGlow(Rgba pColor, double pWidth) {
  Surface glow = NewSurface(kRingSize, kRingSize);
  Context cr = NewContext(glow);
  RingPath(cr.get());
  cairo_set_line_width(cr.get(), pWidth);
  SetColor(cr.get(), pColor);
  cairo_stroke(cr.get());
  // The context is released before Blur works on the finished pixels.
  cr.reset();
  Blur(glow, 5);
  return glow;
}

Surface SelectionRing(int pFrame) {
  // Dividing by the frame count, not by one less, keeps the loop smooth: frame 16 would equal
  // frame 0, so no picture shows twice.
  const double phase = static_cast<double>(pFrame) / kRingFrames;
  Surface out = NewSurface(kRingSize, kRingSize);
  Context cr = NewContext(out);
  cairo_t* c = cr.get();
  const double pulse = 0.5 + 0.5 * std::cos(kTau * phase);
  Surface glow = RingGlow(kGold, 8);
  cairo_set_source_surface(c, glow.get(), 0, 0);
  cairo_paint_with_alpha(c, 0.55 + 0.3 * pulse);

  RingPath(c);
  // The 7 wide dark stroke stays visible as a 1.5 pixel rim on both sides of the 4 wide gold one.
  cairo_set_line_width(c, 7);
  SetColor(c, kGoldDeep);
  cairo_stroke_preserve(c);
  cairo_set_line_width(c, 4);
  const Pattern sheen(cairo_pattern_create_linear(0, 0, kRingSize, kRingSize));
  AddStop(sheen.get(), 0, Hex(0xfff3b0));
  AddStop(sheen.get(), 0.5, kGold);
  AddStop(sheen.get(), 1, Hex(0xffe27a));
  cairo_set_source(c, sheen.get());
  cairo_stroke(c);

  // Two sparkles chase each other round the ring, a full lap per loop of the animation.
  for (int i = 0; i < 2; ++i) {
    double x = 0;
    double y = 0;
    PointOnRing(phase + i * 0.5, x, y);
    Sparkle(c, x, y, 9, Hex(0xfff6c8));
    // The smaller, fainter twin trails by 0.035 of a lap, about 11 pixels. In frame 0 this passes
    // -0.035, which PointOnRing can still place because s comes to about 13.
    PointOnRing(phase + i * 0.5 - 0.035, x, y);
    Sparkle(c, x, y, 4.5, Hex(0xfff6c8, 0.7));
  }
  return out;
}

Surface HintRing(int pFrame) {
  const double phase = static_cast<double>(pFrame) / kRingFrames;
  Surface out = NewSurface(kRingSize, kRingSize);
  Context cr = NewContext(out);
  cairo_t* c = cr.get();
  const double pulse = 0.5 + 0.5 * std::cos(kTau * phase);
  Surface glow = RingGlow(kSky, 9);
  cairo_set_source_surface(c, glow.get(), 0, 0);
  cairo_paint_with_alpha(c, 0.45 + 0.45 * pulse);

  RingPath(c);
  cairo_set_line_width(c, 6);
  SetColor(c, WithAlpha(kSkyDeep, 0.85));
  cairo_stroke_preserve(c);
  cairo_set_line_width(c, 3);
  SetColor(c, WithAlpha(kSky, 0.9));
  cairo_stroke(c);

  // Bright dashes march round the ring by one dash period per loop.
  const double perimeter = 4 * (kRingSide - 2 * kRingRadius) + kTau * kRingRadius;
  // Exactly ten periods of about 30.5 fit the perimeter of 305, so the pattern meets itself where
  // the path closes. A changed ring size keeps this only while perimeter follows RingPath.
  const double period = perimeter / 10;
  const double dashes[] = {period * 0.45, period * 0.55};
  // The negative offset moves the dashes forward along the path. It is set after the solid strokes
  // above, which must not be dashed.
  cairo_set_dash(c, dashes, 2, -phase * period);
  cairo_set_line_cap(c, CAIRO_LINE_CAP_ROUND);
  RingPath(c);
  cairo_set_line_width(c, 4);
  SetColor(c, Hex(0xe6fbff));
  cairo_stroke(c);
  return out;
}

// Fast at first, then settling: 0.5 gives 0.875, while 0 and 1 map to themselves.
double EaseOut(double pT) {
  return 1 - (1 - pT) * (1 - pT) * (1 - pT);
}

Surface Burst(int pFrame) {
  // The burst does not loop, so t reaches 1 on the last frame, where the ring and all pieces have
  // faded to nothing.
  const double t = static_cast<double>(pFrame) / (kBurstFrames - 1);
  const double centre = kBurstSize / 2.0;
  Surface out = NewSurface(kBurstSize, kBurstSize);
  Context cr = NewContext(out);
  cairo_t* c = cr.get();

  // Gone once t reaches 0.2, so only frames 0 to 4 have the flash.
  const double flash = std::max(0.0, 1 - t * 5);
  if (flash > 0) {
    const Pattern core(cairo_pattern_create_radial(centre, centre, 0, centre, centre, 24 + 30 * t));
    AddStop(core.get(), 0, Hex(0xffffff, flash));
    AddStop(core.get(), 0.4, WithAlpha(kGold, 0.85 * flash));
    AddStop(core.get(), 1, Hex(0xffb347, 0));
    cairo_set_source(c, core.get());
    cairo_paint(c);
  }

  const double fade = std::pow(1 - t, 1.6);
  const double radius = 12 + 58 * EaseOut(t);
  cairo_arc(c, centre, centre, radius, 0, kTau);
  cairo_set_line_width(c, 2 + 10 * (1 - t));
  SetColor(c, WithAlpha(Mix(kGold, kOrange, t), 0.9 * fade));
  cairo_stroke_preserve(c);
  cairo_set_line_width(c, 1 + 4 * (1 - t));
  SetColor(c, Hex(0xfffbe8, fade));
  cairo_stroke(c);

  const Rgba colours[] = {kGold, kOrange, kBerry, kLeaf, Hex(0xffffff), kGold};
  // Restarted with the same seed for every frame, so each piece keeps its angle, speed and size
  // while t moves it. That needs the same draws in the same order each time; all three are taken
  // before the sparkle branch leaves the loop early.
  Lcg random(20240611u);
  constexpr int kParticles = 18;
  for (int i = 0; i < kParticles; ++i) {
    // Each piece starts from its own 20 degree slice and is shifted within it, which avoids large
    // gaps.
    const double angle = kTau * (i + 0.6 * random.Next()) / kParticles;
    // Alternate fast and slow pieces so the burst fills in rather than riding the ring.
    const double speed = (i % 2 == 0 ? 0.85 : 0.42) + 0.25 * random.Next();
    const double size = 3 + 3.5 * random.Next();
    const Rgba colour = colours[i % 6];
    const double distance = 8 + 64 * speed * EaseOut(t);
    const double x = centre + distance * std::cos(angle);
    // A little gravity pulls the pieces down as they fly.
    const double y = centre + distance * std::sin(angle) + 14 * t * t;
    // Without the clamp this would be -0.05 at t = 1.
    const double alpha = std::max(0.0, 1 - t * t * 1.05);
    const double r = size * (1 - 0.6 * t);
    if (i % 4 == 3) {
      Sparkle(c, x, y, r * 1.8, Hex(0xfff6c8, alpha));
      continue;
    }
    cairo_arc(c, x, y, r, 0, kTau);
    SetColor(c, WithAlpha(colour, alpha));
    cairo_fill_preserve(c);
    cairo_set_line_width(c, 1);
    SetColor(c, Hex(0xffffff, 0.6 * alpha));
    cairo_stroke(c);
  }
  return out;
}

Surface LineImage() {
  // Uniform along y so the bar can be stretched to any length without seams.
  Surface out = NewSurface(24, 40);
  Context cr = NewContext(out);
  const Pattern profile(cairo_pattern_create_linear(0, 0, 24, 0));
  AddStop(profile.get(), 0, WithAlpha(kLineGlow, 0));
  AddStop(profile.get(), 0.2, WithAlpha(kLineGlow, 0.35));
  AddStop(profile.get(), 0.36, WithAlpha(kLineGlow, 0.95));
  AddStop(profile.get(), 0.44, kLineCore);
  AddStop(profile.get(), 0.56, kLineCore);
  AddStop(profile.get(), 0.64, WithAlpha(kLineGlow, 0.95));
  AddStop(profile.get(), 0.8, WithAlpha(kLineGlow, 0.35));
  AddStop(profile.get(), 1, WithAlpha(kLineGlow, 0));
  cairo_set_source(cr.get(), profile.get());
  cairo_paint(cr.get());
  return out;
}

// The same glow as the line, made round. Its core is about 6.7 pixels across against the line's
// 2.9, so a joint covers the line's end.
Surface LinePointImage() {
  Surface out = NewSurface(24, 24);
  Context cr = NewContext(out);
  const Pattern glow(cairo_pattern_create_radial(12, 12, 0, 12, 12, 12));
  AddStop(glow.get(), 0, kLineCore);
  AddStop(glow.get(), 0.28, kLineCore);
  AddStop(glow.get(), 0.42, WithAlpha(kLineGlow, 0.95));
  AddStop(glow.get(), 0.7, WithAlpha(kLineGlow, 0.35));
  AddStop(glow.get(), 1, WithAlpha(kLineGlow, 0));
  cairo_set_source(cr.get(), glow.get());
  cairo_paint(cr.get());
  return out;
}

}  // namespace

void BakeBoardEffects(AssetSink& pSink) {
  pSink.Png("Assets/GameRes/Sprite/Res1/Line", LineImage());
  pSink.Png("Assets/GameRes/Sprite/Res1/LinePoint", LinePointImage());
  constexpr const char* kAnimate = "Assets/GameRes/Sprite/Animate/";
  // Frames count from 0 but file names from 01, so LLKBox01 holds frame 0.
  for (int frame = 0; frame < kRingFrames; ++frame) {
    pSink.Png(Numbered(kAnimate, "LLKBox", frame + 1), SelectionRing(frame));
  }
  for (int frame = 0; frame < kRingFrames; ++frame) {
    pSink.Png(Numbered(kAnimate, "NewLLKBox", frame + 1), HintRing(frame));
  }
  for (int frame = 0; frame < kBurstFrames; ++frame) {
    pSink.Png(Numbered(kAnimate, "GL_NewBomb", frame + 1), Burst(frame));
  }
}

}  // namespace bake

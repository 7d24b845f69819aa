#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>

namespace bake {

struct SurfaceDeleter {
  void operator()(cairo_surface_t* pSurface) const { cairo_surface_destroy(pSurface); }
};
struct ContextDeleter {
  void operator()(cairo_t* pContext) const { cairo_destroy(pContext); }
};
struct PatternDeleter {
  void operator()(cairo_pattern_t* pPattern) const { cairo_pattern_destroy(pPattern); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Pattern = std::unique_ptr<cairo_pattern_t, PatternDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

// A colour with straight (not premultiplied) alpha, channels in 0..1.
struct Rgba {
  double r = 0;
  double g = 0;
  double b = 0;
  double a = 1;
};

// 0xRRGGBB with an alpha.
Rgba Hex(std::uint32_t pRgb, double pAlpha = 1);
// Linear blend, t = 0 gives pFrom.
Rgba Mix(Rgba pFrom, Rgba pTo, double pT);
Rgba WithAlpha(Rgba pColor, double pAlpha);

// A cleared ARGB32 surface.
Surface NewSurface(int pWidth, int pHeight);
Context NewContext(const Surface& pSurface);
int Width(const Surface& pSurface);
int Height(const Surface& pSurface);

void SetColor(cairo_t* pCr, Rgba pColor);
void AddStop(cairo_pattern_t* pPattern, double pOffset, Rgba pColor);
// A vertical gradient from pTop at y0 to pBottom at y1, set as the source.
void SetVerticalGradient(cairo_t* pCr, double pY0, double pY1, Rgba pTop, Rgba pBottom);
void SetRadialGradient(cairo_t* pCr, double pX, double pY, double pRadius, Rgba pInner, Rgba pOuter);

void RoundedRect(cairo_t* pCr, double pX, double pY, double pW, double pH, double pRadius);
void Pill(cairo_t* pCr, double pX, double pY, double pW, double pH);
// A five-pointed star, point up.
void Star(cairo_t* pCr, double pX, double pY, double pOuter, double pInner);
// A leaf: pointed at both ends, along the direction pAngle (radians).
void Leaf(cairo_t* pCr, double pX, double pY, double pLength, double pWidth, double pAngle);

// Three box passes per axis, close to a Gaussian of the given radius; integer maths so the result is
// the same on every machine.
void Blur(const Surface& pSurface, int pRadius);
// The alpha silhouette of pSource painted in pColor, blurred; same size as pSource.
Surface Silhouette(const Surface& pSource, Rgba pColor, int pBlurRadius);
// Paints pSource's blurred silhouette in pColor at (pX, pY): drawn before pSource, a drop shadow.
void PaintShadow(cairo_t* pCr, const Surface& pSource, double pX, double pY, Rgba pColor, int pBlurRadius);

}  // namespace bake

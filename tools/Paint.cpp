/*
 * Wraps cairo in owning pointers and supplies the colours, gradients, shapes and shadows the art
 * is drawn with. The shape helpers only add to the current path, so the caller chooses the source
 * and then fills or strokes. A shadow is built in steps: PaintShadow asks Silhouette for a tinted
 * copy of the source's alpha, Silhouette has Blur soften it in place, and the result is painted at
 * an offset.
 */
#include "tools/Paint.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace bake {

Rgba Hex(std::uint32_t pRgb, double pAlpha) {
  // 0xff9d2e gives 255/255, 157/255 and 46/255; bits above the lowest 24 are ignored.
  return {((pRgb >> 16) & 0xff) / 255.0, ((pRgb >> 8) & 0xff) / 255.0, (pRgb & 0xff) / 255.0, pAlpha};
}

Rgba Mix(Rgba pFrom, Rgba pTo, double pT) {
  return {pFrom.r + (pTo.r - pFrom.r) * pT, pFrom.g + (pTo.g - pFrom.g) * pT,
          pFrom.b + (pTo.b - pFrom.b) * pT, pFrom.a + (pTo.a - pFrom.a) * pT};
}

Rgba WithAlpha(Rgba pColor, double pAlpha) {
  pColor.a = pAlpha;
  return pColor;
}

Surface NewSurface(int pWidth, int pHeight) {
  return Surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pWidth, pHeight));
}

Context NewContext(const Surface& pSurface) {
  Context cr(cairo_create(pSurface.get()));
  cairo_set_antialias(cr.get(), CAIRO_ANTIALIAS_GOOD);
  return cr;
}

int Width(const Surface& pSurface) {
  return cairo_image_surface_get_width(pSurface.get());
}
int Height(const Surface& pSurface) {
  return cairo_image_surface_get_height(pSurface.get());
}

void SetColor(cairo_t* pCr, Rgba pColor) {
  cairo_set_source_rgba(pCr, pColor.r, pColor.g, pColor.b, pColor.a);
}

void AddStop(cairo_pattern_t* pPattern, double pOffset, Rgba pColor) {
  cairo_pattern_add_color_stop_rgba(pPattern, pOffset, pColor.r, pColor.g, pColor.b, pColor.a);
}

void SetVerticalGradient(cairo_t* pCr, double pY0, double pY1, Rgba pTop, Rgba pBottom) {
  const Pattern pattern(cairo_pattern_create_linear(0, pY0, 0, pY1));
  AddStop(pattern.get(), 0, pTop);
  AddStop(pattern.get(), 1, pBottom);
  // cairo takes its own reference, so the local pattern may be released on return. Above pY0 and
  // below pY1 the end colours carry on.
  cairo_set_source(pCr, pattern.get());
}

void SetRadialGradient(cairo_t* pCr, double pX, double pY, double pRadius, Rgba pInner, Rgba pOuter) {
  const Pattern pattern(cairo_pattern_create_radial(pX, pY, 0, pX, pY, pRadius));
  AddStop(pattern.get(), 0, pInner);
  AddStop(pattern.get(), 1, pOuter);
  cairo_set_source(pCr, pattern.get());
}

void RoundedRect(cairo_t* pCr, double pX, double pY, double pW, double pH, double pRadius) {
  // A radius too large for the box is cut to half the shorter side, so a 40 by 10 box asked for 14
  // gets 5.
  const double r = std::min({pRadius, pW / 2, pH / 2});
  const double half = std::numbers::pi / 2;
  // Without a new sub-path, cairo would draw a line from the last point of an earlier shape to the
  // first corner.
  cairo_new_sub_path(pCr);
  cairo_arc(pCr, pX + pW - r, pY + r, r, -half, 0);
  cairo_arc(pCr, pX + pW - r, pY + pH - r, r, 0, half);
  cairo_arc(pCr, pX + r, pY + pH - r, r, half, 2 * half);
  cairo_arc(pCr, pX + r, pY + r, r, 2 * half, 3 * half);
  cairo_close_path(pCr);
}

void Pill(cairo_t* pCr, double pX, double pY, double pW, double pH) {
  RoundedRect(pCr, pX, pY, pW, pH, std::min(pW, pH) / 2);
}

void Star(cairo_t* pCr, double pX, double pY, double pOuter, double pInner) {
  cairo_new_sub_path(pCr);
  for (int i = 0; i < 10; ++i) {
    // Ten corners lie 36 degrees apart, starting straight up because y grows downwards; even ones
    // are tips, odd ones notches.
    const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
    const double radius = i % 2 == 0 ? pOuter : pInner;
    cairo_line_to(pCr, pX + radius * std::cos(angle), pY + radius * std::sin(angle));
  }
  cairo_close_path(pCr);
}

void Leaf(cairo_t* pCr, double pX, double pY, double pLength, double pWidth, double pAngle) {
  cairo_save(pCr);
  cairo_translate(pCr, pX, pY);
  cairo_rotate(pCr, pAngle);
  const double h = pLength / 2;
  cairo_new_sub_path(pCr);
  cairo_move_to(pCr, -h, 0);
  // The curve reaches only three quarters of the way to its control points, so the leaf is 1.5
  // times pWidth across.
  cairo_curve_to(pCr, -h / 2, -pWidth, h / 2, -pWidth, h, 0);
  cairo_curve_to(pCr, h / 2, pWidth, -h / 2, pWidth, -h, 0);
  cairo_close_path(pCr);
  // Path points are fixed when added, so the leaf stays turned while the caller's matrix returns
  // for the fill or stroke.
  cairo_restore(pCr);
}

namespace {

// One box pass along a line of n samples spaced by stride; outside the image counts as transparent.
void BoxLine(std::uint8_t* pData, int pCount, int pStride, int pRadius, std::vector<int>& pScratch) {
  const int window = 2 * pRadius + 1;
  for (int channel = 0; channel < 4; ++channel) {
    int sum = 0;
    for (int i = 0; i < pCount; ++i) {
      // The line is overwritten as it is read, so the sums need this copy; pScratch must hold at
      // least pCount entries.
      pScratch[i] = pData[i * pStride + channel];
    }
    for (int i = 0; i <= pRadius && i < pCount; ++i) {
      sum += pScratch[i];
    }
    for (int i = 0; i < pCount; ++i) {
      pData[i * pStride + channel] = static_cast<std::uint8_t>((sum + window / 2) / window);
      const int add = i + pRadius + 1;
      const int drop = i - pRadius;
      if (add < pCount) {
        sum += pScratch[add];
      }
      if (drop >= 0) {
        sum -= pScratch[drop];
      }
    }
  }
}

}  // namespace

void Blur(const Surface& pSurface, int pRadius) {
  if (pRadius <= 0) {
    return;
  }
  cairo_surface_flush(pSurface.get());
  std::uint8_t* data = cairo_image_surface_get_data(pSurface.get());
  const int width = Width(pSurface);
  const int height = Height(pSurface);
  const int stride = cairo_image_surface_get_stride(pSurface.get());
  // Three passes of a third of the radius each approximate a Gaussian of that radius.
  const int passRadius = std::max(1, pRadius / 2);
  std::vector<int> scratch(static_cast<std::size_t>(std::max(width, height)));
  for (int pass = 0; pass < 3; ++pass) {
    for (int y = 0; y < height; ++y) {
      // Rows step 4 bytes from pixel to pixel, columns below step a whole stride.
      BoxLine(data + y * stride, width, 4, passRadius, scratch);
    }
    for (int x = 0; x < width; ++x) {
      BoxLine(data + x * 4, height, stride, passRadius, scratch);
    }
  }
  cairo_surface_mark_dirty(pSurface.get());
}

Surface Silhouette(const Surface& pSource, Rgba pColor, int pBlurRadius) {
  Surface out = NewSurface(Width(pSource), Height(pSource));
  Context cr = NewContext(out);
  SetColor(cr.get(), pColor);
  // Only the source's alpha counts here; its colours are ignored and pColor's alpha scales the
  // result.
  cairo_mask_surface(cr.get(), pSource.get(), 0, 0);
  // The context is let go before Blur writes to the pixels directly.
  cr.reset();
  Blur(out, pBlurRadius);
  return out;
}

void PaintShadow(cairo_t* pCr, const Surface& pSource, double pX, double pY, Rgba pColor, int pBlurRadius) {
  Surface shadow = Silhouette(pSource, pColor, pBlurRadius);
  // The offset follows the context's current matrix, and the shadow stays set as the source, so
  // callers must set their own before painting on.
  cairo_set_source_surface(pCr, shadow.get(), pX, pY);
  cairo_paint(pCr);
}

}  // namespace bake

/*
 * Loads a TrueType font and turns texts into bitmaps of coverage, one byte a pixel. Load maps the
 * file and hands the mapping to a Face, which the Font owns and which unmaps it at the end. Render
 * works in two passes over the lines: the first measures them to size the bitmap, the second
 * places each glyph at its subpixel position and merges its pixels. Both passes must add up
 * kerning and advances alike, or the lines would miss their alignment and run out of the bitmap.
 */
#include "platform/render/Font.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace platform {

namespace {

// Past this a text is cut rather than allocating a texture no renderer would take.
constexpr int kMaxBitmapSide = 4096;

// One row of the text without its control characters, and the sum of its advances and kerning in
// pixels.
struct Line {
  std::u32string text;
  float width = 0;
};

}  // namespace

// The file is mapped, not read: a CJK font is megabytes, and texts touch the pages of a few glyphs.
struct Font::Face {
  const unsigned char* data = nullptr;
  std::size_t size = 0;
  // Keeps pointing into the mapped bytes, so it is usable only as long as they stay mapped.
  stbtt_fontinfo info{};
  int ascent = 0;
  int descent = 0;
  int lineGap = 0;
  Face() = default;
  // A copy would unmap the same bytes a second time.
  Face(const Face&) = delete;
  Face& operator=(const Face&) = delete;
  ~Face() {
    if (data != nullptr)
      munmap(const_cast<unsigned char*>(data), size);
  }
};

Font::Font(std::unique_ptr<Face> face) : mFace(std::move(face)) {}
// Defined here because destroying the unique_ptr needs the complete Face.
Font::~Font() = default;

std::unique_ptr<Font> Font::Load(const std::string& path, std::string& error) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot open the file";
    return nullptr;
  }
  struct stat status {};
  // A directory can be opened for reading too, so the file's type is checked.
  const bool known = fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
  if (!known || status.st_size <= 0) {
    close(fd);
    error = known ? "the file is empty" : "cannot read the file";
    return nullptr;
  }
  auto face = std::make_unique<Face>();
  face->size = static_cast<std::size_t>(status.st_size);
  void* mapped = mmap(nullptr, face->size, PROT_READ, MAP_PRIVATE, fd, 0);
  // The mapping outlives the descriptor.
  close(fd);
  if (mapped == MAP_FAILED) {
    error = "cannot read the file";
    return nullptr;
  }
  face->data = static_cast<const unsigned char*>(mapped);
  // A collection holds several faces; the first is the regular one.
  const int offset = stbtt_GetFontOffsetForIndex(face->data, 0);
  // From here on a failure needs no cleanup of its own: leaving the function destroys the Face,
  // which unmaps the file.
  if (offset < 0 || stbtt_InitFont(&face->info, face->data, offset) == 0) {
    error = "not a TrueType font";
    return nullptr;
  }
  stbtt_GetFontVMetrics(&face->info, &face->ascent, &face->descent, &face->lineGap);
  return std::unique_ptr<Font>(new Font(std::move(face)));
}

std::string Font::Locate(const std::string& assetsDir) {
  const std::filesystem::path own = std::filesystem::path(assetsDir) / "Fonts" / "Game.ttc";
  std::error_code ec;
  // The overload with an error code reports a missing or unreadable path as false instead of
  // throwing.
  if (!assetsDir.empty() && std::filesystem::is_regular_file(own, ec))
    return own.string();
  return kSystemFont;
}

bool Font::HasGlyph(char32_t codePoint) const {
  return stbtt_FindGlyphIndex(&mFace->info, static_cast<int>(codePoint)) != 0;
}

float Font::LineHeight(int pixelSize) const {
  const float scale = stbtt_ScaleForMappingEmToPixels(&mFace->info, static_cast<float>(pixelSize));
  // The descent is negative below the baseline, so subtracting it adds: 800, -200 and a gap of 100
  // make 1100 units, which is 22 pixels at size 20 with 1000 units to the em.
  return static_cast<float>(mFace->ascent - mFace->descent + mFace->lineGap) * scale;
}

Font::Bitmap Font::Render(const std::u32string& text, int pixelSize, TextAlign align) const {
  Bitmap out;
  if (text.empty() || pixelSize <= 0)
    return out;
  const stbtt_fontinfo& info = mFace->info;
  const float scale = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixelSize));

  // Starts with one line, so a text without a break has its row, and "A" followed by a break has
  // two, the last one empty but still taking up height.
  std::vector<Line> lines(1);
  for (char32_t c : text) {
    if (c == U'\n') {
      lines.emplace_back();
    } else if (c >= 0x20) {
      lines.back().text.push_back(c);
    }
  }
  float widest = 0;
  for (Line& line : lines) {
    int previous = 0;
    for (char32_t c : line.text) {
      const int glyph = stbtt_FindGlyphIndex(&info, static_cast<int>(c));
      // Kerning belongs to a pair, so the first glyph of a line has none.
      if (previous != 0)
        line.width += static_cast<float>(stbtt_GetGlyphKernAdvance(&info, previous, glyph)) * scale;
      int advance = 0;
      int bearing = 0;
      stbtt_GetGlyphHMetrics(&info, glyph, &advance, &bearing);
      line.width += static_cast<float>(advance) * scale;
      previous = glyph;
    }
    widest = std::max(widest, line.width);
  }
  const float lineHeight = LineHeight(pixelSize);
  // One pixel of margin each side keeps antialiased edges and overhanging glyphs whole.
  out.width = std::min(static_cast<int>(std::ceil(widest)) + 2, kMaxBitmapSide);
  out.height = std::min(static_cast<int>(std::ceil(lineHeight * static_cast<float>(lines.size()))) + 2,
                        kMaxBitmapSide);
  out.alpha.assign(static_cast<std::size_t>(out.width) * out.height, 0);

  const float alignFactor = align == TextAlign::kLeft ? 0.0f : align == TextAlign::kCenter ? 0.5f : 1.0f;
  std::vector<unsigned char> glyphPixels;
  for (std::size_t row = 0; row < lines.size(); ++row) {
    const Line& line = lines[row];
    // Rounded from the full product, so that rounding errors do not add up down the rows: with a
    // line height of 22.4 and an ascent of 16 pixels, row 2 lies at 1 + round(60.8) = 62.
    const int baseline = 1 + static_cast<int>(std::lround(static_cast<float>(row) * lineHeight +
                                                          static_cast<float>(mFace->ascent) * scale));
    // With a widest line of 100, a line of 60 starts at 1, 21 or 41 for left, centre or right.
    float x = 1 + (widest - line.width) * alignFactor;
    int previous = 0;
    for (char32_t c : line.text) {
      const int glyph = stbtt_FindGlyphIndex(&info, static_cast<int>(c));
      if (previous != 0)
        x += static_cast<float>(stbtt_GetGlyphKernAdvance(&info, previous, glyph)) * scale;
      // At x = 12.75 the glyph is rasterized 0.75 to the right and placed from column 12, which
      // keeps the spacing even at small sizes.
      const float whole = std::floor(x);
      const float shift = x - whole;
      int x0 = 0;
      int y0 = 0;
      int x1 = 0;
      int y1 = 0;
      stbtt_GetGlyphBitmapBoxSubpixel(&info, glyph, scale, scale, shift, 0, &x0, &y0, &x1, &y1);
      const int w = x1 - x0;
      const int h = y1 - y0;
      // A space has an empty box: it draws nothing and only advances.
      if (w > 0 && h > 0) {
        glyphPixels.assign(static_cast<std::size_t>(w) * h, 0);
        stbtt_MakeGlyphBitmapSubpixel(&info, glyphPixels.data(), w, h, w, scale, scale, shift, 0, glyph);
        const int left = static_cast<int>(whole) + x0;
        // y0 counts from the baseline and is negative above it.
        const int top = baseline + y0;
        for (int gy = 0; gy < h; ++gy) {
          const int py = top + gy;
          // Cuts what lies past the bitmap, as when a side was held to kMaxBitmapSide.
          if (py < 0 || py >= out.height)
            continue;
          for (int gx = 0; gx < w; ++gx) {
            const int px = left + gx;
            if (px < 0 || px >= out.width)
              continue;
            std::uint8_t& dst = out.alpha[static_cast<std::size_t>(py) * out.width + px];
            // Boxes of neighbouring glyphs may overlap; the larger value keeps the empty corner of
            // one from wiping out the edge of the other.
            dst = std::max<std::uint8_t>(dst, glyphPixels[static_cast<std::size_t>(gy) * w + gx]);
          }
        }
      }
      int advance = 0;
      int bearing = 0;
      stbtt_GetGlyphHMetrics(&info, glyph, &advance, &bearing);
      x += static_cast<float>(advance) * scale;
      previous = glyph;
    }
  }
  return out;
}

}  // namespace platform

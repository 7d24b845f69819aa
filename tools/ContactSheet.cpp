/*
 * Builds one overview picture from the baked PNGs, read back from the sink's root, so it has to
 * run after the bakers. It first composes samples of the board, then adds every path in Images()
 * in the order written, and lays all of them out in rows. A picture missing from a sample is left
 * out, but a listed one that cannot be read makes the result false before anything is written. The
 * sheet goes straight to pFile and is not recorded in the sink.
 */
#include "tools/ContactSheet.h"

#include <algorithm>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "tools/AssetSink.h"
#include "tools/FontLibrary.h"
#include "tools/Paint.h"

namespace bake {

namespace {

constexpr int kSheetWidth = 1900;
constexpr int kCellHeight = 150;
constexpr int kGap = 14;
constexpr int kLabel = 14;

// On failure cairo returns a surface in an error state, not null, so the status is checked and
// turned into an empty Surface that callers can test.
Surface Load(const AssetSink& pSink, const std::string& pPath) {
  const std::string file = (pSink.Root() / (pPath + ".png")).string();
  Surface image(cairo_image_surface_create_from_png(file.c_str()));
  if (cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS) {
    return nullptr;
  }
  return image;
}

// mScale applies to the picture only; the label is drawn at a fixed size.
struct Placed {
  Surface mImage;
  std::string mLabel;
  double mScale;
};

}  // namespace

bool WriteContactSheet(const AssetSink& pSink, const FontLibrary& pFonts, const std::string& pFile) {
  std::vector<Placed> items;
  const Surface tile = Load(pSink, "Assets/GameRes/Sprite/Res1/Tile");
  const Surface ring = Load(pSink, "Assets/GameRes/Sprite/Animate/LLKBox01");
  const Surface hint = Load(pSink, "Assets/GameRes/Sprite/Animate/NewLLKBox05");
  // The board as a player sees it: fruit on tiles at one canvas unit per pixel (half the drawn size).
  for (int row = 0; row < 2; ++row) {
    Surface board = NewSurface(9 * 44 + 8, 56);
    Context cr = NewContext(board);
    for (int i = 0; i < 9; ++i) {
      char path[64];
      std::snprintf(path, sizeof path, "Assets/GameRes/Sprite/Res1/GL_Num01_%02d", row * 9 + i + 1);
      const Surface fruit = Load(pSink, path);
      cairo_save(cr.get());
      cairo_translate(cr.get(), 4 + i * 44 + 2, 8);
      cairo_scale(cr.get(), 0.5, 0.5);
      for (const Surface* layer : {&tile, &fruit}) {
        if (*layer) {
          cairo_set_source_surface(cr.get(), layer->get(), 0, 0);
          cairo_paint(cr.get());
        }
      }
      if (i == 2 && ring) {
        // Under the 0.5 scale, -8 moves the ring out by 4 board pixels, centring the 96 pixel
        // picture on an 80 pixel tile.
        cairo_set_source_surface(cr.get(), ring.get(), -8, -8);
        cairo_paint(cr.get());
      }
      if (i == 5 && hint) {
        cairo_set_source_surface(cr.get(), hint.get(), -8, -8);
        cairo_paint(cr.get());
      }
      cairo_restore(cr.get());
    }
    cr.reset();
    items.push_back(
        {std::move(board), row == 0 ? "kinds 1-9 as on a 600 px high screen, shown x2" : "kinds 10-18", 2.0});
  }
  // A link drawn across three cells and a burst on the next tile, at the drawn (2x) size.
  {
    const Surface line = Load(pSink, "Assets/GameRes/Sprite/Res1/Line");
    const Surface joint = Load(pSink, "Assets/GameRes/Sprite/Res1/LinePoint");
    const Surface burst = Load(pSink, "Assets/GameRes/Sprite/Animate/GL_NewBomb06");
    Surface board = NewSurface(6 * 80 + 40, 120);
    Context cr = NewContext(board);
    const int kinds[] = {3, 1, 7, 3, 5, 9};
    for (int i = 0; i < 6; ++i) {
      char path[64];
      std::snprintf(path, sizeof path, "Assets/GameRes/Sprite/Res1/GL_Num01_%02d", kinds[i]);
      const Surface fruit = Load(pSink, path);
      for (const Surface* layer : {&tile, &fruit}) {
        if (*layer) {
          cairo_set_source_surface(cr.get(), layer->get(), 20 + i * 80, 20);
          cairo_paint(cr.get());
        }
      }
    }
    if (line && joint && burst) {
      cairo_save(cr.get());
      // Turns the upright 24 x 40 line picture on its side, centred on (180, 57). Its length
      // becomes 40 * 6 = 240, from x = 60 to 300, the centres of cells 0 and 3, which both show
      // kind 3. The 0.85 thins it to about 20 pixels.
      cairo_translate(cr.get(), 180, 57);
      cairo_rotate(cr.get(), std::numbers::pi / 2);
      cairo_scale(cr.get(), 0.85, 240.0 / 40);
      cairo_set_source_surface(cr.get(), line.get(), -12, -20);
      cairo_paint(cr.get());
      cairo_restore(cr.get());
      for (const double x : {60.0, 300.0}) {
        cairo_set_source_surface(cr.get(), joint.get(), x - 12, 45);
        cairo_paint(cr.get());
      }
      // Puts the 160 pixel burst at x = 300, so its middle is 380, the centre of cell 4. The board
      // is only 120 high and cuts off its top and bottom.
      cairo_set_source_surface(cr.get(), burst.get(), 20 + 4 * 80 + 40 - 80, -20);
      cairo_paint(cr.get());
    }
    cr.reset();
    items.push_back({std::move(board), "a link over three cells and a burst, drawn size", 1.0});
  }
  for (const std::string& path : pSink.Images()) {
    Surface image = Load(pSink, path);
    if (!image) {
      return false;
    }
    const double w = Width(image);
    const double h = Height(image);
    // Shrinks to fit 150 high and 420 wide but never enlarges: a 676 x 1200 backdrop gets 0.125.
    double scale = std::min({1.0, kCellHeight / h, 420 / w});
    if (path.find("Bk") != std::string::npos || path.find("Curtain") != std::string::npos) {
      // Matters for the 64 x 64 curtain, which would otherwise keep scale 1; the tall backdrops
      // are already below 0.3.
      scale = std::min(scale, 0.3);
    }
    // With no slash, npos + 1 wraps to 0 and the whole path becomes the label.
    const std::size_t slash = path.rfind('/');
    items.push_back({std::move(image), path.substr(slash + 1), scale});
  }

  // Flow layout: first pass to find the height.
  struct Spot {
    double mX;
    double mY;
  };
  // Holds one entry per item at the same index, which the drawing loop relies on. The sheet cannot
  // be created until this pass has given its height.
  std::vector<Spot> spots;
  double x = kGap;
  double y = kGap;
  double rowHeight = 0;
  for (const Placed& item : items) {
    const double w = std::max(Width(item.mImage) * item.mScale, 70.0);
    const double h = Height(item.mImage) * item.mScale + kLabel;
    // The two board strips are 808 wide at x2 and end at 1644. The 520 wide link sample would then
    // reach 2178, past 1886, so it opens the second row at y = 14 + 126 + 14 = 154.
    if (x + w > kSheetWidth - kGap) {
      x = kGap;
      y += rowHeight + kGap;
      rowHeight = 0;
    }
    spots.push_back({x, y});
    x += w + kGap;
    rowHeight = std::max(rowHeight, h);
  }
  const int height = static_cast<int>(y + rowHeight + kGap);
  Surface sheet = NewSurface(kSheetWidth, height);
  Context cr = NewContext(sheet);
  cairo_t* c = cr.get();
  SetColor(c, Hex(0x7d858c));
  cairo_paint(c);
  cairo_set_font_face(c, pFonts.Latin());
  cairo_set_font_size(c, 10);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Placed& item = items[i];
    cairo_save(c);
    cairo_translate(c, spots[i].mX, spots[i].mY);
    cairo_scale(c, item.mScale, item.mScale);
    cairo_set_source_surface(c, item.mImage.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(c), CAIRO_FILTER_GOOD);
    cairo_paint(c);
    cairo_restore(c);
    // Placed after the restore so that the item's scale does not shrink the text. The baseline, 11
    // below the picture, falls within the 14 pixels kept for the label.
    cairo_move_to(c, spots[i].mX, spots[i].mY + Height(item.mImage) * item.mScale + 11);
    SetColor(c, Hex(0xffffff, 0.85));
    cairo_show_text(c, item.mLabel.c_str());
  }
  cr.reset();
  return cairo_surface_write_to_png(sheet.get(), pFile.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace bake

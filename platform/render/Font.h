#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/TextAlign.h"

namespace platform {

// A TrueType font (the first face of a collection) that renders texts into coverage bitmaps.
class Font {
 public:
  // One rendered text: a coverage value 0 … 255 per pixel, rows from the top.
  struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> alpha;
  };

  // The font in a file, or nullptr with the reason in `error`.
  static std::unique_ptr<Font> Load(const std::string& path, std::string& error);
  // The font the game uses: "Fonts/Game.ttc" under the assets when present, else the system CJK font.
  static std::string Locate(const std::string& assetsDir);
  static constexpr const char* kSystemFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  bool HasGlyph(char32_t codePoint) const;
  // The distance between baselines at a size in pixels per em.
  float LineHeight(int pixelSize) const;
  // A text at a size in pixels per em; lines break at '\n' and are aligned within the widest line.
  Bitmap Render(const std::u32string& text, int pixelSize, TextAlign align) const;

 private:
  struct Face;
  explicit Font(std::unique_ptr<Face> face);
  std::unique_ptr<Face> mFace;
};

}  // namespace platform

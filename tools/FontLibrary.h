#pragma once

#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

#include "tools/Paint.h"

namespace bake {

class AssetSink;

// The three font files the art uses, opened straight from disk so that no font configuration of the
// machine can change what is drawn.
class FontLibrary {
 public:
  explicit FontLibrary(AssetSink& pSink);
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // Chinese text (simplified and traditional); none when the file is missing.
  cairo_font_face_t* Cjk() const { return mCjk; }
  // Latin text, bold.
  cairo_font_face_t* Latin() const { return mLatin; }
  // One colour emoji glyph at the font's own strike, as a premultiplied image; none when missing.
  Surface Emoji(char32_t pCodePoint) const;
  // Whether every character of the UTF-8 text has a glyph in the face.
  bool Covers(cairo_font_face_t* pFace, const std::string& pUtf8) const;

 private:
  cairo_font_face_t* OpenFace(const char* pFile, int pIndex);

  AssetSink& mSink;
  FT_Library mLibrary = nullptr;
  FT_Face mEmoji = nullptr;
  cairo_font_face_t* mCjk = nullptr;
  cairo_font_face_t* mLatin = nullptr;
};

}  // namespace bake

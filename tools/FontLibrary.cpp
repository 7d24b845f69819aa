/*
 * Opens three fonts through FreeType and serves them in two forms: text faces wrapped for cairo,
 * and single emoji copied out as images. The constructor reports a font it cannot open to the sink
 * and leaves its pointer null, which the other methods test for. Each FreeType face has to be
 * closed before the library that made it, and this fixes the order of steps in the destructor.
 */
#include "tools/FontLibrary.h"

#include <cairo-ft.h>

#include <cstring>

#include "tools/AssetSink.h"

namespace bake {

namespace {

constexpr const char* kCjkFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
constexpr const char* kLatinFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* kEmojiFile = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";

const cairo_user_data_key_t kFaceKey{};

void DoneFace(void* pFace) {
  FT_Done_Face(static_cast<FT_Face>(pFace));
}

// Decodes the character at pAt and moves pAt past it, by at least one byte, so a loop over the
// text ends. The lead byte gives the length and its own low bits: E4 B8 AD has two extra bytes, 4
// from the lead, then 0x138, then U+4E2D. A sequence cut off by the end of the string stops there.
char32_t NextCodePoint(const std::string& pUtf8, std::size_t& pAt) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(pUtf8[i]); };
  const unsigned char lead = byte(pAt);
  int extra = lead >= 0xf0 ? 3 : lead >= 0xe0 ? 2 : lead >= 0xc0 ? 1 : 0;
  char32_t code = extra == 0 ? lead : lead & (0x3f >> extra);
  ++pAt;
  for (; extra > 0 && pAt < pUtf8.size(); --extra, ++pAt) {
    code = (code << 6) | (byte(pAt) & 0x3f);
  }
  return code;
}

}  // namespace

FontLibrary::FontLibrary(AssetSink& pSink) : mSink(pSink) {
  if (FT_Init_FreeType(&mLibrary) != 0) {
    mSink.Fail("cannot start FreeType");
    mLibrary = nullptr;
    return;
  }
  mCjk = OpenFace(kCjkFile, 0);
  mLatin = OpenFace(kLatinFile, 0);
  if (FT_New_Face(mLibrary, kEmojiFile, 0, &mEmoji) != 0 || mEmoji->num_fixed_sizes < 1) {
    mSink.Fail(std::string("cannot open ") + kEmojiFile);
    mEmoji = nullptr;
    return;
  }
  // The emoji font is used through its fixed bitmap sizes, so one must be selected before a glyph
  // can load.
  FT_Select_Size(mEmoji, 0);
}

FontLibrary::~FontLibrary() {
  // Cairo keeps scaled fonts in caches that hold the faces; drop them before FreeType goes.
  if (mCjk != nullptr) {
    cairo_font_face_destroy(mCjk);
  }
  if (mLatin != nullptr) {
    cairo_font_face_destroy(mLatin);
  }
  cairo_debug_reset_static_data();
  if (mEmoji != nullptr) {
    FT_Done_Face(mEmoji);
  }
  if (mLibrary != nullptr) {
    FT_Done_FreeType(mLibrary);
  }
}

cairo_font_face_t* FontLibrary::OpenFace(const char* pFile, int pIndex) {
  FT_Face face = nullptr;
  if (mLibrary == nullptr || FT_New_Face(mLibrary, pFile, pIndex, &face) != 0) {
    mSink.Fail(std::string("cannot open ") + pFile);
    return nullptr;
  }
  cairo_font_face_t* cairoFace = cairo_ft_font_face_create_for_ft_face(face, 0);
  // From here the cairo face owns the FreeType face, and DoneFace closes it when cairo drops its
  // last reference. If attaching fails, nobody owns it yet, so both are released by hand.
  if (cairo_font_face_set_user_data(cairoFace, &kFaceKey, face, DoneFace) != CAIRO_STATUS_SUCCESS) {
    cairo_font_face_destroy(cairoFace);
    FT_Done_Face(face);
    mSink.Fail(std::string("cannot wrap ") + pFile);
    return nullptr;
  }
  return cairoFace;
}

Surface FontLibrary::Emoji(char32_t pCodePoint) const {
  if (mEmoji == nullptr) {
    return nullptr;
  }
  const FT_UInt glyph = FT_Get_Char_Index(mEmoji, pCodePoint);
  if (glyph == 0 || FT_Load_Glyph(mEmoji, glyph, FT_LOAD_COLOR) != 0 ||
      mEmoji->glyph->bitmap.pixel_mode != FT_PIXEL_MODE_BGRA) {
    return nullptr;
  }
  // This bitmap lives in the face's single glyph slot and the next load overwrites it, hence the
  // copy. Rows go one by one because FreeType's pitch and cairo's stride may differ.
  const FT_Bitmap& bitmap = mEmoji->glyph->bitmap;
  const int width = static_cast<int>(bitmap.width);
  const int height = static_cast<int>(bitmap.rows);
  // FreeType's BGRA is premultiplied, which is cairo's ARGB32 in little-endian memory.
  Surface image = NewSurface(width, height);
  cairo_surface_flush(image.get());
  std::uint8_t* data = cairo_image_surface_get_data(image.get());
  const int stride = cairo_image_surface_get_stride(image.get());
  for (int y = 0; y < height; ++y) {
    std::memcpy(data + y * stride, bitmap.buffer + y * bitmap.pitch, static_cast<std::size_t>(width) * 4);
  }
  cairo_surface_mark_dirty(image.get());
  return image;
}

bool FontLibrary::Covers(cairo_font_face_t* pFace, const std::string& pUtf8) const {
  if (pFace == nullptr) {
    return false;
  }
  // The FreeType face is the one OpenFace attached under this key, so pFace must come from Cjk()
  // or Latin().
  auto* face = static_cast<FT_Face>(cairo_font_face_get_user_data(pFace, &kFaceKey));
  for (std::size_t at = 0; at < pUtf8.size();) {
    const char32_t code = NextCodePoint(pUtf8, at);
    if (code != U' ' && FT_Get_Char_Index(face, code) == 0) {
      return false;
    }
  }
  return true;
}

}  // namespace bake

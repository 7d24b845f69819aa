/*
 * Draws outlined, shaded text with cairo and hands the pictures to the sink: a table of words in
 * up to three forms, then the title in each script. BakeWords draws a word's Simplified form
 * through WordImage first, because that picture's size bounds the forms FittedWordImage makes
 * next. Measure and the drawing code share UseFont, since a measured position holds only for the
 * same face, size and font options. TitleImage places its own letters and uses DrawStyledText just
 * for the word under them.
 */
#include "tools/WordArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "tools/AssetSink.h"
#include "tools/FontLibrary.h"
#include "tools/Palette.h"

namespace bake {

namespace {

struct WordStyle {
  double mSize;
  Rgba mFillTop;
  Rgba mFillBottom;
  Rgba mOutline;
  // Full width of a stroke centred on the glyph's edge, so half of it shows outside: 9 gives 4.5
  // pixels.
  double mOutlineWidth;
};

struct Word {
  // Path without the language suffix; BakeWords appends _CN, _CTW or _EN.
  const char* mPath;
  const char* mSimplified;
  const char* mTraditional;
  const char* mEnglish;
  WordStyle mStyle;
};

const Rgba kWhite = Hex(0xffffff);
const Rgba kWarmWhite = Hex(0xfff1d2);

const WordStyle kMenuGreen{44, kWhite, kWarmWhite, kLeafDeep, 9};
const WordStyle kMenuOrange{44, kWhite, kWarmWhite, kOrangeDeep, 9};
const WordStyle kMenuBerry{44, kWhite, kWarmWhite, kBerryDeep, 9};
const WordStyle kPause{38, kWhite, kWarmWhite, kWoodDark, 8};
const WordStyle kWin{68, Hex(0xfffbe0), kGold, kOrangeDeep, 12};
const WordStyle kLose{68, Hex(0xf4f7ff), Hex(0xc9d6f2), Hex(0x4a4f8f), 12};
const WordStyle kCaption{32, kWhite, kWarmWhite, kWood, 7};
const WordStyle kCombo{54, Hex(0xfffbe0), kGold, kBerryDeep, 11};

// The count must match the rows: a spare entry would hold null pointers, and BakeWords builds a
// std::string from mPath.
const std::array<Word, 12> kWords{{
    {"Assets/GameRes/Sprite/UIWord/M_Word01", "经典模式", "經典模式", "Classic", kMenuGreen},
    {"Assets/GameRes/Sprite/UIWord/M_Word02", "计时模式", "計時模式", "Timed", kMenuOrange},
    {"Assets/GameRes/Sprite/UIWord/M_Word03", "极速模式", "極速模式", "Blitz", kMenuBerry},
    {"Assets/GameRes/Sprite/Res1/P_Word01", "继续游戏", "繼續遊戲", "Resume", kPause},
    {"Assets/GameRes/Sprite/Res1/P_Word02", "重新开始", "重新開始", "Restart", kPause},
    {"Assets/GameRes/Sprite/Res1/P_Word03", "返回菜单", "返回菜單", "Menu", kPause},
    {"Assets/GameRes/Sprite/Res2/GO_Win", "过关啦!", "過關啦!", "Level Clear!", kWin},
    {"Assets/GameRes/Sprite/Res2/GO_Lose", "时间到", "時間到", "Time's Up", kLose},
    {"Assets/GameRes/Sprite/Res2/GO_Word01", "最高连击", "最高連擊", "Best Combo", kCaption},
    {"Assets/GameRes/Sprite/Res2/GO_Word02", "用时", "用時", "Time", kCaption},
    {"Assets/GameRes/Sprite/Res2/GO_Word03", "得分", "得分", "Score", kCaption},
    {"Assets/GameRes/Sprite/Res2/ComboWord", "连击", "連擊", "Combo", kCombo},
}};

void UseFont(cairo_t* pCr, cairo_font_face_t* pFace, double pSize) {
  cairo_set_font_face(pCr, pFace);
  cairo_set_font_size(pCr, pSize);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  // Without hinting, outlines and advances scale evenly with the font size, which FittedWordImage
  // relies on when it shrinks a word by a ratio.
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(pCr, options);
  cairo_font_options_destroy(options);
}

// Ink box of a text at the origin's baseline, widened to a fixed band around the baseline so that all
// words of one size share the same baseline height.
struct TextBox {
  // Offsets from the text's starting point with y growing downwards, so mTop is negative and
  // mBottom positive.
  double mLeft;
  double mTop;
  double mRight;
  double mBottom;
};

TextBox Measure(cairo_font_face_t* pFace, const std::string& pText, double pSize) {
  Surface scratch = NewSurface(1, 1);
  Context cr = NewContext(scratch);
  UseFont(cr.get(), pFace, pSize);
  cairo_text_extents_t ink;
  cairo_text_extents(cr.get(), pText.c_str(), &ink);
  return {ink.x_bearing, std::min(ink.y_bearing, -0.80 * pSize), ink.x_bearing + ink.width,
          std::max(ink.y_bearing + ink.height, 0.16 * pSize)};
}

// Outer dark rim, coloured outline, light gradient fill: readable on any background.
void DrawStyledText(cairo_t* pCr, cairo_font_face_t* pFace, const std::string& pText, double pX, double pY,
                    const WordStyle& pStyle, bool pEmbolden) {
  UseFont(pCr, pFace, pStyle.mSize);
  cairo_set_line_join(pCr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(pCr, CAIRO_LINE_CAP_ROUND);
  cairo_new_path(pCr);
  cairo_move_to(pCr, pX, pY);
  cairo_text_path(pCr, pText.c_str());
  // The widest stroke goes first and narrower ones cover its middle. The extra 4 leaves a 2 pixel
  // rim on the outer side, which the padding in WordImage allows for.
  cairo_set_line_width(pCr, pStyle.mOutlineWidth + 4);
  SetColor(pCr, Mix(pStyle.mOutline, kInk, 0.55));
  // Each stroke keeps the path, as the later passes and the final fill need it again.
  cairo_stroke_preserve(pCr);
  cairo_set_line_width(pCr, pStyle.mOutlineWidth);
  SetColor(pCr, pStyle.mOutline);
  cairo_stroke_preserve(pCr);
  SetVerticalGradient(pCr, pY - 0.8 * pStyle.mSize, pY + 0.1 * pStyle.mSize, pStyle.mFillTop,
                      pStyle.mFillBottom);
  if (pEmbolden) {
    // Thickens the glyph with the gradient still set as source: at size 44 the stroke is 1.54 wide
    // and adds 0.77 on each side, covering that much of the outline.
    cairo_set_line_width(pCr, pStyle.mSize * 0.035);
    cairo_stroke_preserve(pCr);
  }
  cairo_fill(pCr);
}

Surface WordImage(cairo_font_face_t* pFace, const std::string& pText, const WordStyle& pStyle,
                  bool pEmbolden) {
  const TextBox box = Measure(pFace, pText, pStyle.mSize);
  constexpr int kShadowBlur = 4;
  constexpr double kShadowDrop = 4;
  // Room on each side for half the outline, the 2 pixel rim and twice the blur radius: an outline
  // of 9 gives 4.5 + 2 + 8 = 14.5. The height also gets kShadowDrop, because the shadow falls
  // downwards only.
  const double pad = pStyle.mOutlineWidth / 2 + 2 + 2 * kShadowBlur;
  const int width = static_cast<int>(std::ceil(box.mRight - box.mLeft + 2 * pad));
  const int height = static_cast<int>(std::ceil(box.mBottom - box.mTop + 2 * pad + kShadowDrop));
  // Cairo draws from the text's origin, not its ink, so subtracting the box's left and top puts
  // the box's corner at (pad, pad).
  const double x = pad - box.mLeft;
  const double y = pad - box.mTop;

  Surface text = NewSurface(width, height);
  {
    Context cr = NewContext(text);
    DrawStyledText(cr.get(), pFace, pText, x, y, pStyle, pEmbolden);
  }
  Surface out = NewSurface(width, height);
  Context cr = NewContext(out);
  // The shadow is made from the finished text, so it follows the rim too, and is painted first to
  // lie beneath it.
  PaintShadow(cr.get(), text, 0, kShadowDrop, WithAlpha(kInk, 0.45), kShadowBlur);
  cairo_set_source_surface(cr.get(), text.get(), 0, 0);
  cairo_paint(cr.get());
  return out;
}

// A word drawn for a picture of the given pixel size: the game stretches every form of a word over one
// place on screen, so each form keeps the size of the Simplified one. A word that does not fit is drawn
// smaller, outline and all; the word sits in the middle.
Surface FittedWordImage(cairo_font_face_t* pFace, const std::string& pText, const WordStyle& pStyle,
                        bool pEmbolden, int pWidth, int pHeight) {
  Surface word = WordImage(pFace, pText, pStyle, pEmbolden);
  // The blur padding does not shrink with the text, so the plain ratio can still be too big and is
  // cut by 3% per try. With an outline of 9, a 200 pixel wide word for a 150 pixel place starts at
  // 0.75 and comes out 155 wide, then 151, then 148. A word that fits at once is never enlarged,
  // and the 0.1 floor ends the loop.
  for (double scale = std::min(1.0, std::min(static_cast<double>(pWidth) / Width(word),
                                             static_cast<double>(pHeight) / Height(word)));
       (Width(word) > pWidth || Height(word) > pHeight) && scale > 0.1; scale *= 0.97) {
    // Starts from pStyle each time, because scale is already the total factor.
    WordStyle smaller = pStyle;
    smaller.mSize *= scale;
    smaller.mOutlineWidth *= scale;
    word = WordImage(pFace, pText, smaller, pEmbolden);
  }
  Surface out = NewSurface(pWidth, pHeight);
  Context cr = NewContext(out);
  cairo_set_source_surface(cr.get(), word.get(), (pWidth - Width(word)) / 2, (pHeight - Height(word)) / 2);
  cairo_paint(cr.get());
  return out;
}

// The title in one language: a line of bouncing fruit-coloured letters over a green word.
struct Title {
  const char* mSuffix;
  // One character per string, since a Chinese character takes several bytes in UTF-8.
  std::vector<std::string> mLetters;
  cairo_font_face_t* mFace;
  const char* mWord;
  double mWordSize;
};

Surface TitleImage(const Title& pTitle, cairo_font_face_t* pLatin) {
  constexpr int kWidth = 600;
  constexpr int kHeight = 300;
  Surface art = NewSurface(kWidth, kHeight);
  {
    Context cr = NewContext(art);
    cairo_t* c = cr.get();
    const Rgba fills[] = {kBerry, kOrange, kGold, kLeaf, kSky};
    constexpr double kLetterSize = 104;
    constexpr double kStep = 106;
    const int count = static_cast<int>(pTitle.mLetters.size());
    for (int i = 0; i < count; ++i) {
      const char* letter = pTitle.mLetters[i].c_str();
      // Centres the row whatever its length: five letters land at 88, 194, 300, 406 and 512, at
      // heights alternating between 136 and 120.
      const double cx = kWidth / 2.0 + (i - (count - 1) / 2.0) * kStep;
      const double cy = 128 + (i % 2 == 0 ? 8 : -8);
      const TextBox box = Measure(pTitle.mFace, letter, kLetterSize);
      // The restore at the end of the loop undoes the shift, the tilt and the gloss clip; without
      // it they would carry over to the next letter.
      cairo_save(c);
      cairo_translate(c, cx, cy);
      cairo_rotate(c, (i % 2 == 0 ? -1 : 1) * 0.08);
      const Rgba fill = fills[i % 5];
      const WordStyle style{kLetterSize, Mix(fill, Hex(0xffffff), 0.35), fill, kWhite, 16};
      UseFont(c, pTitle.mFace, kLetterSize);
      cairo_text_extents_t ink;
      cairo_text_extents(c, letter, &ink);
      const double x = -ink.x_bearing - ink.width / 2;
      // Centres the measured band, not the ink, on the origin, so letters of different heights
      // keep one baseline before the bounce. For a band of -83.2 to 16.64 this gives 33.28 + 4.16
      // = 37.44.
      const double y = -(box.mTop + box.mBottom) / 2 + 0.04 * kLetterSize;
      cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
      cairo_new_path(c);
      cairo_move_to(c, x, y);
      cairo_text_path(c, letter);
      // Widths 24, 16 and 4 show outside the glyph as 4 pixels of brown, 6 of white and 2 of the
      // fill colour.
      cairo_set_line_width(c, style.mOutlineWidth + 8);
      SetColor(c, kWoodDark);
      cairo_stroke_preserve(c);
      cairo_set_line_width(c, style.mOutlineWidth);
      SetColor(c, kWhite);
      cairo_stroke_preserve(c);
      SetVerticalGradient(c, y - 0.8 * kLetterSize, y + 0.1 * kLetterSize, style.mFillTop, style.mFillBottom);
      cairo_set_line_width(c, 4);
      cairo_stroke_preserve(c);
      // This fill uses up the path, so the gloss has to build it again for its clip.
      cairo_fill(c);
      // A gloss across the top of each letter.
      cairo_move_to(c, x, y);
      cairo_text_path(c, letter);
      cairo_clip(c);
      SetVerticalGradient(c, y - 0.85 * kLetterSize, y - 0.4 * kLetterSize, Hex(0xffffff, 0.55),
                          Hex(0xffffff, 0));
      cairo_paint(c);
      cairo_restore(c);
    }
    const WordStyle latin{pTitle.mWordSize, kWhite, kWarmWhite, kLeafDeep, 12};
    const TextBox box = Measure(pLatin, pTitle.mWord, latin.mSize);
    // Centred by its ink box, and drawn after the letters so that it lies over them where they
    // meet.
    DrawStyledText(c, pLatin, pTitle.mWord, kWidth / 2.0 - (box.mLeft + box.mRight) / 2, 262, latin, false);
  }
  Surface out = NewSurface(kWidth, kHeight);
  Context cr = NewContext(out);
  PaintShadow(cr.get(), art, 0, 6, WithAlpha(kInk, 0.4), 6);
  cairo_set_source_surface(cr.get(), art.get(), 0, 0);
  cairo_paint(cr.get());
  return out;
}

}  // namespace

void BakeWords(AssetSink& pSink, const FontLibrary& pFonts) {
  if (pFonts.Cjk() == nullptr || pFonts.Latin() == nullptr) {
    pSink.Fail("word art needs both text fonts");
    return;
  }
  const auto covered = [&](cairo_font_face_t* pFace, const char* pText) {
    if (pFonts.Covers(pFace, pText))
      return true;
    pSink.Fail(std::string("the font lacks a glyph of \"") + pText + "\"");
    return false;
  };
  for (const Word& word : kWords) {
    const std::string base = word.mPath;
    const struct {
      const char* mSuffix;
      const char* mText;
      cairo_font_face_t* mFace;
    } forms[] = {{"_CTW", word.mTraditional, pFonts.Cjk()}, {"_EN", word.mEnglish, pFonts.Latin()}};
    // With no Simplified picture there is no size for the other forms, so the whole word is
    // skipped.
    if (!covered(pFonts.Cjk(), word.mSimplified))
      continue;
    // The Simplified form sets the size of the word's place.
    Surface simplified = WordImage(pFonts.Cjk(), word.mSimplified, word.mStyle, true);
    const int width = Width(simplified);
    const int height = Height(simplified);
    pSink.Png(base + "_CN", simplified);
    for (const auto& form : forms) {
      // A gap here drops this form alone.
      if (!covered(form.mFace, form.mText))
        continue;
      // Only forms in the Cjk face are emboldened, like the Simplified one.
      pSink.Png(base + form.mSuffix, FittedWordImage(form.mFace, form.mText, word.mStyle,
                                                     form.mFace == pFonts.Cjk(), width, height));
    }
  }
  // The game's name in each script: 水果连连看 and 水果連連看 over "fruitlink", and FRUIT over LINK.
  const Title titles[] = {{"_CN", {"水", "果", "连", "连", "看"}, pFonts.Cjk(), "fruitlink", 58},
                          {"_CTW", {"水", "果", "連", "連", "看"}, pFonts.Cjk(), "fruitlink", 58},
                          {"_EN", {"F", "R", "U", "I", "T"}, pFonts.Latin(), "LINK", 72}};
  for (const Title& title : titles) {
    for (const std::string& letter : title.mLetters) {
      // Leaves the function, so the titles after this one are not drawn either.
      if (!covered(title.mFace, letter.c_str()))
        return;
    }
    pSink.Png(std::string("Assets/GameRes/Sprite/UI/Title") + title.mSuffix,
              TitleImage(title, pFonts.Latin()));
  }
}

}  // namespace bake

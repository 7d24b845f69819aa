/*
 * Draws small scenes through an engine and its SDL presentation, then checks single pixels of the
 * captured picture against expected colours. A test places images, texts or sprites, steps the
 * engine once or more, captures or saves the frame, and hands canvas points with colours to a
 * shared probe helper that maps them to pixels; text is judged by counting bright pixels instead.
 * The engine holds a plain pointer to the presentation, so it has to be detached before the
 * presentation is destroyed. Further tests check window and font fallbacks, screenshots, resizing,
 * UTF-8 decoding, sprite bounds and camera mapping without reading pixels from a scene in every
 * case.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/ResourceCache.h"
#include "platform/input/InputEvent.h"
#include "platform/render/Camera.h"
#include "platform/render/Font.h"
#include "platform/render/SpriteMask.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Utf8.h"
#include "platform/sdl/SdlPresentation.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PresentationComponents.h"
#include "platform/ui/Text.h"
#include "tests/support/ScreenOptions.h"

using namespace platform;

namespace {

using Rgb = std::array<int, 3>;

// Fills a sprite row by row, asking colourAt(x, y) for the four RGBA bytes of each pixel, so a
// test can describe a picture as a function of its coordinates.
Sprite MakeSprite(const std::string& path, int width, int height, auto colourAt) {
  Sprite sprite;
  sprite.path = path;
  sprite.width = width;
  sprite.height = height;
  // The width is widened before multiplying, so the byte count is computed in std::size_t rather
  // than int.
  sprite.rgba.resize(static_cast<std::size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::array<std::uint8_t, 4> c = colourAt(x, y);
      // Pixel (x, y) starts at byte (y * width + x) * 4: in a 16-wide sprite, pixel (2, 1) starts
      // at byte 72.
      std::copy(c.begin(), c.end(), sprite.rgba.begin() + (static_cast<std::ptrdiff_t>(y) * width + x) * 4);
    }
  }
  return sprite;
}

// A canvas point's pixel in a picture of the given screen (rows from the top).
std::array<int, 2> PixelOf(Vec2 canvasPoint, int width, int height) {
  const Vec2 screen = Canvas::CanvasToScreen(canvasPoint, width, height);
  // Screen y counts upwards while picture rows count downwards, hence the subtraction from the
  // height. On a 400 × 800 screen, canvas (0, 150) has screen y 600 and lands in row 200. Floor
  // picks the pixel that contains the point.
  return {static_cast<int>(std::floor(screen.x)),
          static_cast<int>(std::floor(static_cast<float>(height) - screen.y))};
}

// An expected colour at a canvas point. Points are in canvas units, so the same probe holds at any
// screen size that shows that point.
struct Probe {
  Vec2 canvas;
  Rgb rgb;
};

// Compares red, green and blue but not alpha, each within the tolerance. The ASSERT checks end
// this helper alone: the calling test records the failure and carries on with its next statement.
void ExpectProbes(const PixelImage& image, const std::vector<Probe>& probes, int tolerance = 6) {
  ASSERT_FALSE(image.Empty());
  for (const Probe& p : probes) {
    const auto [x, y] = PixelOf(p.canvas, image.width, image.height);
    const std::uint8_t* px = image.At(x, y);
    ASSERT_NE(px, nullptr) << "canvas (" << p.canvas.x << ", " << p.canvas.y << ")";
    for (int c = 0; c < 3; ++c) {
      EXPECT_NEAR(px[c], p.rgb[c], tolerance) << "channel " << c << " at canvas (" << p.canvas.x << ", "
                                              << p.canvas.y << ") = pixel (" << x << ", " << y << ")";
    }
  }
}

// Pixels brighter than the background inside a pixel rectangle; also their horizontal extent.
struct Lit {
  // With nothing lit, minX stays huge and maxX stays -1, so the first lit pixel replaces both;
  // check count before relying on the extent.
  int count = 0;
  int minX = 1 << 30;
  int maxX = -1;
};
// The right and bottom edges are exclusive, and the rectangle is clamped to the picture, so
// callers may pass bounds that reach outside it.
Lit CountLit(const PixelImage& image, int left, int top, int right, int bottom) {
  Lit lit;
  for (int y = std::max(top, 0); y < std::min(bottom, image.height); ++y) {
    for (int x = std::max(left, 0); x < std::min(right, image.width); ++x) {
      const std::uint8_t* px = image.At(x, y);
      // The sum of the channels must exceed 300. A pure red, green or blue pixel sums to 255 and
      // is not counted, while white text at half coverage, about 384, is.
      if (px[0] + px[1] + px[2] > 300) {
        ++lit.count;
        lit.minX = std::min(lit.minX, x);
        lit.maxX = std::max(lit.maxX, x);
      }
    }
  }
  return lit;
}

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kGreen{0, 255, 0};
constexpr Rgb kBlue{0, 0, 255};

// The presentation is the engine's while this lives.
struct Attached {
  Attached(Engine& e, SdlPresentation& p) : engine(e) { e.SetPresentation(&p); }
  ~Attached() { engine.SetPresentation(nullptr); }
  Engine& engine;
};

// A 400 × 800 headless screen: one canvas unit is 4/3 pixel, the canvas spans x −150 … 150.
class RendererPixels : public ::testing::Test {
 protected:
  // Runs after the members below are built, so messages logged while the engine and presentation
  // were constructed are dropped here.
  void SetUp() override {
    Log::SetConsole(false);
    Log::ClearRecent();
    canvas = scene.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
  }
  // Adds an image centred on the given position, under the canvas unless a parent is named; with a
  // parent, the position is relative to it. The returned pointer lets a test set the sprite, fill
  // or rotation before the next frame.
  Image* AddImage(const std::string& name, Vec2 position, Vec2 size, Color color,
                  SceneObject* parent = nullptr) {
    SceneObject* o = scene.CreateObject(name, parent != nullptr ? parent : canvas);
    o->SetLocalPosition({position.x, position.y, 0});
    auto* image = o->AddComponent<Image>();
    image->mSize = size;
    image->mColor = color;
    return image;
  }
  // Steps first, because the capture shows what the step has drawn; changes made after the last
  // step would otherwise be missing from the picture.
  PixelImage Frame() {
    engine.Step(1.0 / 60);
    return presentation.Capture();
  }

  // The order of these members matters: the presentation is built on the engine, and attach comes
  // last so that its destructor detaches the presentation while both still exist.
  Engine engine{ScreenOptions(400, 800)};
  Scene& scene = engine.GetScene();
  SdlPresentation presentation{engine, PresentationOptions{}};
  SceneObject* canvas = nullptr;
  Attached attach{engine, presentation};
};

// The image spans x −130 … −70 and y 135 … 165. Probes sit 2 or 3 units inside its corners and 5
// units outside its edges, and the point mirrored through the centre must stay black, which
// catches a flipped axis.
TEST_F(RendererPixels, RedImageLandsAtItsCanvasPosition) {
  AddImage("Red", {-100, 150}, {60, 30}, {1, 0, 0, 1});
  ASSERT_TRUE(presentation.CanDraw());
  const PixelImage image = Frame();
  EXPECT_EQ(image.width, 400);
  EXPECT_EQ(image.height, 800);
  ExpectProbes(image, {{{-100, 150}, kRed},
                       {{-128, 137}, kRed},
                       {{-72, 163}, kRed},
                       {{-65, 150}, kBlack},
                       {{-135, 150}, kBlack},
                       {{-100, 170}, kBlack},
                       {{-100, 130}, kBlack},
                       {{100, -150}, kBlack}});
  // Exactly where the screen maps it: centre pixel (66.7, 200) from the top.
  const auto [x, y] = PixelOf({-100, 150}, 400, 800);
  EXPECT_EQ(x, 66);
  EXPECT_EQ(y, 200);
}

TEST_F(RendererPixels, HalfFilledBarShowsItsLeftHalf) {
  // The bar spans x −150 … 150, so half of it ends at x = 0; the probes at −5 and 5 pin that edge
  // to within a few pixels.
  AddImage("Bar", {0, -200}, {300, 30}, {0, 1, 0, 1})->mFillAmount = 0.5f;
  ExpectProbes(Frame(), {{{-140, -200}, kGreen},
                         {{-5, -200}, kGreen},
                         {{5, -200}, kBlack},
                         {{140, -200}, kBlack},
                         {{-100, -220}, kBlack}});
}

// Turned by 90 degrees, the 200 × 20 bar covers x 40 … 60 and y −100 … 100. The black probes at x
// = 120 and −20 lie where the unturned bar would have been.
TEST_F(RendererPixels, RotationTurnsTheImageAndItsFillAboutItsCentre) {
  Image* bar = AddImage("Bar", {50, 0}, {200, 20}, {0, 0, 1, 1});
  bar->Object().SetLocalEuler({0, 0, 90});
  ExpectProbes(Frame(), {{{50, 90}, kBlue}, {{50, -90}, kBlue}, {{120, 0}, kBlack}, {{-20, 0}, kBlack}});
  // A quarter turn counter-clockwise points the bar's left end down, so the fill starts there.
  bar->mFillAmount = 0.5f;
  ExpectProbes(Frame(), {{{50, -60}, kBlue}, {{50, 60}, kBlack}});
  // A picture turns with its pixels: its left half, red, ends at the bottom, resized or not.
  engine.GetResources().AddSprite("Halves", MakeSprite("Halves", 2, 1, [](int x, int) {
                                    return x == 0 ? std::array<std::uint8_t, 4>{255, 0, 0, 255}
                                                  : std::array<std::uint8_t, 4>{0, 0, 255, 255};
                                  }));
  Image* halves = AddImage("Halves", {-80, 0}, {200, 20}, {1, 1, 1, 1});
  halves->mSprite = engine.GetResources().LoadSprite("Halves");
  halves->Object().SetLocalEuler({0, 0, 90});
  // Several frames in a row must give the same picture, so nothing kept from one frame may alter
  // the next.
  for (int frame = 0; frame < 3; ++frame)
    ExpectProbes(Frame(), {{{-80, -60}, kRed}, {{-80, 60}, kBlue}, {{-40, 60}, kBlack}});
}

TEST_F(RendererPixels, LaterSiblingsAndChildrenDrawOverEarlierOnesAndHiddenOnesNot) {
  // Below spans x −50 … 50 and Above −10 … 90, so the probe at x = 20 lies in their overlap and
  // shows which was drawn later. The probe at x = −20 touches Below alone.
  Image* below = AddImage("Below", {0, 0}, {100, 100}, {1, 0, 0, 1});
  AddImage("Above", {40, 0}, {100, 100}, {0, 0, 1, 1});
  AddImage("Child", {-30, 0}, {20, 20}, {0, 1, 0, 1}, &below->Object());
  // Being last and 300 units wide, this white image would cover every probe if the inactive object
  // were drawn.
  AddImage("Hidden", {0, 0}, {300, 300}, {1, 1, 1, 1})->Object().SetActive(false);
  ExpectProbes(Frame(), {{{-20, 30}, kRed}, {{20, 30}, kBlue}, {{-30, 0}, kGreen}, {{110, 0}, kBlack}});
}

// A panel's dark cover over the board: the blend rounds as a GPU's does, not a level or two darker.
TEST_F(RendererPixels, ATranslucentCoverBlendsAsTheGpuRoundsIt) {
  // The probes for this test use a tolerance of 1, since the default of 6 would let a blend that
  // is a level or two too dark pass.
  AddImage("Board", {0, 0}, {200, 200}, {238 / 255.0f, 247 / 255.0f, 222 / 255.0f, 1});
  AddImage("Cover", {0, 0}, {100, 100}, {26 / 255.0f, 15 / 255.0f, 8 / 255.0f, 176 / 255.0f});
  // 26 × 176/255 + 238 × 79/255 = 91.7, and so on.
  ExpectProbes(Frame(), {{{0, 0}, {92, 87, 74}}, {{80, 0}, {238, 247, 222}}}, 1);
}

TEST_F(RendererPixels, SpriteIsTintedAndBlendedByTheImageColour) {
  const Sprite halves = MakeSprite("Halves", 2, 1, [](int x, int) {
    return x == 0 ? std::array<std::uint8_t, 4>{255, 0, 0, 255} : std::array<std::uint8_t, 4>{0, 0, 255, 255};
  });
  engine.GetResources().AddSprite("Halves", halves);
  Image* plain = AddImage("Plain", {0, 100}, {200, 50}, {1, 1, 1, 1});
  plain->mSprite = engine.GetResources().LoadSprite("Halves");
  // The tint multiplies each channel: red 255 × 0.5 gives 128, while blue keeps its factor of 1
  // and stays 255.
  Image* tinted = AddImage("Tinted", {0, 0}, {200, 50}, {0.5f, 1, 1, 1});
  tinted->mSprite = plain->mSprite;
  // Without a sprite the image is a plain rectangle; white at half opacity over black gives 128 in
  // each channel.
  AddImage("HalfWhite", {0, -100}, {200, 50}, {1, 1, 1, 0.5f});
  // A picture of one colour, tinted and half transparent, straight and turned.
  engine.GetResources().AddSprite("Olive", MakeSprite("Olive", 4, 4, [](int, int) {
                                    return std::array<std::uint8_t, 4>{200, 200, 0, 255};
                                  }));
  // Tint and opacity combine over black: red is 200 × 1 × 0.5 = 100 and green 200 × 0.5 × 0.5 =
  // 50.
  Image* olive = AddImage("Olive", {-80, -200}, {100, 40}, {1, 0.5f, 1, 0.5f});
  olive->mSprite = engine.GetResources().LoadSprite("Olive");
  Image* turned = AddImage("Turned", {80, -200}, {100, 40}, {1, 0.5f, 1, 0.5f});
  turned->mSprite = olive->mSprite;
  // Upright, the image covers x 60 … 100 and y −250 … −150. The probe 30 units above its centre
  // would miss an unturned image, and the one 30 units to the right would hit it.
  turned->Object().SetLocalEuler({0, 0, 90});
  ExpectProbes(Frame(), {{{-90, 100}, kRed},
                         {{90, 100}, kBlue},
                         {{-90, 0}, {128, 0, 0}},
                         {{90, 0}, kBlue},
                         {{0, -100}, {128, 128, 128}},
                         {{-80, -200}, {100, 50, 0}},
                         {{80, -170}, {100, 50, 0}},
                         {{110, -200}, kBlack}});
}

TEST_F(RendererPixels, WorldSpritesAreSeenThroughTheMainCameraBelowTheUi) {
  engine.GetResources().AddSprite("White", MakeSprite("White", 20, 20, [](int, int) {
                                    return std::array<std::uint8_t, 4>{255, 255, 255, 255};
                                  }));
  SceneObject* eye = scene.CreateObject("Camera");
  eye->SetLocalPosition({100, 0, -10});
  eye->AddComponent<Camera>();
  SceneObject* left = scene.CreateObject("Left");
  left->SetLocalPosition({100, 0, 0});
  left->AddComponent<SpriteRenderer>()->mSprite = engine.GetResources().LoadSprite("White");
  SceneObject* right = scene.CreateObject("Right");
  right->SetLocalPosition({200, 0, 0});
  // The scale doubles the 20-pixel sprite to 40 units in width. Seen from the camera at x = 100,
  // its centre at x = 200 appears at canvas x = 100, covering 80 … 120.
  right->SetLocalScale({2, 1, 1});
  auto* tinted = right->AddComponent<SpriteRenderer>();
  tinted->mSprite = left->GetComponent<SpriteRenderer>()->mSprite;
  tinted->mColor = {0, 1, 0, 1};
  // The canvas was created before the world sprites, so this cover wins over the green sprite
  // because the UI is drawn above the world, not because of creation order.
  AddImage("Cover", {100, 0}, {10, 10}, {0, 0, 1, 1});
  // The camera at x = 100 puts world x = 100 at the screen's centre; the canvas does not move.
  ExpectProbes(Frame(), {{{8, 8}, {255, 255, 255}},
                         {{100, 0}, kBlue},
                         {{81, 0}, kGreen},
                         {{119, 0}, kGreen},
                         {{125, 0}, kBlack},
                         {{-20, 0}, kBlack}});
  // World units scale like canvas units, 600 to the screen's height: 100 units right of the camera
  // is 133.3 pixels right of the centre at 200. The z result is the depth from the camera, 5 −
  // (−10) = 15.
  const Vec3 screen = eye->GetComponent<Camera>()->WorldToScreen({200, 0, 5});
  EXPECT_FLOAT_EQ(screen.x, 200 + 100 * 800.0f / 600.0f);
  EXPECT_FLOAT_EQ(screen.y, 400);
  EXPECT_FLOAT_EQ(screen.z, 15);
}

TEST_F(RendererPixels, TextIsDrawnInsideItsBoxWithItsAlignment) {
  struct Case {
    TextAlign align;
    const char* text;
  };
  const std::vector<Case> cases = {
      {TextAlign::kLeft, "Link"}, {TextAlign::kCenter, "经典模式"}, {TextAlign::kRight, "Mode 3"}};
  // One label is reused for all the cases, so each pass also checks that a changed text and
  // alignment replace the previous drawing. No colour is set, so the default has to be bright
  // enough for CountLit.
  auto* label = scene.CreateObject("Label", canvas)->AddComponent<Text>();
  label->mSize = {200, 40};
  label->mFontSize = 30;
  // The box spans canvas x −100 … 100, pixels 66.7 … 333.3, and y ±20 units about the centre row 400.
  for (const Case& c : cases) {
    label->mText = c.text;
    label->mAlign = c.align;
    const PixelImage image = Frame();
    // Rows 373 … 426 are the box's height: 20 units are 26.7 pixels either side of row 400. The
    // next check leaves about 13 rows of slack above and below, then demands that nothing is lit.
    const Lit inside = CountLit(image, 0, 373, 400, 427);
    EXPECT_GT(inside.count, 150) << c.text;
    EXPECT_EQ(CountLit(image, 0, 0, 400, 360).count + CountLit(image, 0, 440, 400, 800).count, 0) << c.text;
    // Left-aligned text is judged by its first lit column, centred text by the middle of its
    // extent and right-aligned text by its last column, against the box's left edge, middle and
    // right edge.
    const double expected[] = {67, 200, 333};
    const double measured[] = {static_cast<double>(inside.minX), (inside.minX + inside.maxX) / 2.0,
                               static_cast<double>(inside.maxX)};
    // The alignment's numeric value picks the measure, so kLeft, kCenter and kRight have to be 0,
    // 1 and 2. Reordering the enum would break this lookup.
    const int which = static_cast<int>(c.align);
    EXPECT_NEAR(measured[which], expected[which], 5) << c.text;
  }
}

TEST_F(RendererPixels, ScreenshotFileHoldsTheFrame) {
  AddImage("Red", {-100, 150}, {60, 30}, {1, 0, 0, 1});
  engine.Step(1.0 / 60);
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "fruitlink-renderer-shot";
  std::filesystem::create_directories(dir);
  ASSERT_TRUE(presentation.SaveScreenshot((dir / "shot.png").string()));
  // A cache rooted at the screenshot folder reads the file back, so this checks the encoded
  // picture on disk rather than the pixels in memory. The sprite name leaves out the extension.
  ResourceCache files(dir.string());
  const auto shot = files.LoadSprite("shot");
  ASSERT_TRUE(shot);
  ASSERT_EQ(shot->width, 400);
  ASSERT_EQ(shot->height, 800);
  PixelImage read{shot->width, shot->height, shot->reload()};
  ExpectProbes(read, {{{-100, 150}, kRed}, {{0, 0}, kBlack}});
  // A missing parent folder is not created: saving returns false and logs the full path.
  EXPECT_FALSE(presentation.SaveScreenshot((dir / "missing" / "shot.png").string()));
  EXPECT_TRUE(Log::Contains("The picture could not be written to '" +
                            (dir / "missing" / "shot.png").string() + "'."));
  std::filesystem::remove_all(dir);
}

TEST_F(RendererPixels, ScreenSizeChangeResizesTheTarget) {
  AddImage("Red", {0, 0}, {30, 30}, {1, 0, 0, 1});
  // The size changes after the presentation was built for 400 × 800, so the next frame must use a
  // target of the new size.
  engine.SetScreenSize(300, 300);
  const PixelImage image = Frame();
  EXPECT_EQ(image.width, 300);
  EXPECT_EQ(image.height, 300);
  ExpectProbes(image, {{{0, 0}, kRed}, {{0, 25}, kBlack}});
}

TEST(RendererFallback, MissingFontLogsOnceAndDrawsNoText) {
  Log::SetConsole(false);
  Log::ClearRecent();
  Engine engine{ScreenOptions(200, 400)};
  PresentationOptions options;
  options.fontPath = "/nonexistent/Game.ttc";
  SdlPresentation presentation(engine, options);
  engine.SetPresentation(&presentation);
  SceneObject* canvas = engine.GetScene().CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  auto* text = engine.GetScene().CreateObject("Label", canvas)->AddComponent<Text>();
  text->mText = "经典模式";
  text->mFontSize = 60;
  // Three frames show that the failed load is reported once for the presentation and not again on
  // each frame that has a text.
  for (int i = 0; i < 3; ++i)
    engine.Step(1.0 / 60);
  const PixelImage image = presentation.Capture();
  EXPECT_EQ(CountLit(image, 0, 0, image.width, image.height).count, 0);
  EXPECT_EQ(
      Log::Count("The font '/nonexistent/Game.ttc' could not be loaded (cannot open the file); texts are not "
                 "drawn."),
      1);
  // The presentation is destroyed before the engine here, so the engine must let go of it first.
  engine.SetPresentation(nullptr);
}

// A 200 x 400 engine whose presentation asks for a window from the given SDL video driver, with a canvas;
// the driver is reset afterwards, also when a test stops early.
struct WindowOnDriver {
  explicit WindowOnDriver(const char* driver, std::string screenshots = "")
      : hint(driver), screenshotDir(std::move(screenshots)) {}
  // Sets the driver and empties the log in its constructor. As the first member it runs before the
  // presentation asks for its window, and it is destroyed last, after the window is gone.
  struct Hint {
    explicit Hint(const char* driver) {
      Log::SetConsole(false);
      Log::ClearRecent();
      SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
    }
    ~Hint() { SDL_ResetHint(SDL_HINT_VIDEODRIVER); }
  } hint;
  // Declared before the presentation, because Windowed reads it while the presentation is being
  // initialised.
  std::string screenshotDir;
  Engine engine{ScreenOptions(200, 400)};
  SdlPresentation presentation{engine, Windowed(screenshotDir)};
  Attached attach{engine, presentation};
  // Initialised by a member function, which works because the engine it uses is declared earlier
  // and already exists.
  SceneObject* canvas = MakeCanvas();

  // Turns off the headless default, so that the presentation tries to open a real SDL window.
  static PresentationOptions Windowed(const std::string& screenshotDir) {
    PresentationOptions options;
    options.headless = false;
    options.screenshotDir = screenshotDir;
    return options;
  }
  SceneObject* MakeCanvas() {
    SceneObject* object = engine.GetScene().CreateObject("Canvas");
    object->AddComponent<Canvas>();
    return object;
  }
};

TEST(RendererFallback, WithoutADisplayTheWindowGivesWayToOffscreenDrawing) {
  // SDL knows no driver of this name, so opening the window fails. The log was emptied before the
  // presentation was built, so the fallback message is kept even if it is logged during
  // construction.
  WindowOnDriver w("no-such-display");
  auto* image = w.engine.GetScene().CreateObject("Red", w.canvas)->AddComponent<Image>();
  image->mColor = {1, 0, 0, 1};
  w.engine.Step(1.0 / 60);
  EXPECT_FALSE(w.presentation.HasWindow());
  EXPECT_TRUE(w.presentation.CanDraw());
  EXPECT_TRUE(Log::Contains("No window could be opened; drawing offscreen instead."));
  ExpectProbes(w.presentation.Capture(), {{{0, 0}, kRed}});
}

// SDL's dummy display gives a window whose pixels have no alpha byte; pictures drawn into it must still
// blend by their own alpha instead of covering what lies beneath with their transparent parts.
TEST(RendererWindow, PicturesBlendByTheirAlphaInAWindowWithoutOne) {
  WindowOnDriver w("dummy");
  ASSERT_TRUE(w.presentation.HasWindow());
  auto* red = w.engine.GetScene().CreateObject("Red", w.canvas)->AddComponent<Image>();
  red->mColor = {1, 0, 0, 1};
  red->mSize = {200, 200};
  w.engine.GetResources().AddSprite(
      "Ring", MakeSprite("Ring", 40, 40, [](int x, int y) {
        // The transparent pixels are blue too: if their alpha were ignored, the centre would turn
        // blue instead of showing the red beneath. At 60 units for 40 pixels, the hole reaches 15
        // units from the centre, so the probe at x = −25 hits the opaque border.
        const bool inside = x >= 10 && x < 30 && y >= 10 && y < 30;
        return std::array<std::uint8_t, 4>{0, 0, 255, inside ? std::uint8_t{0} : std::uint8_t{255}};
      }));
  auto* ring = w.engine.GetScene().CreateObject("Ring", w.canvas)->AddComponent<Image>();
  ring->mSprite = w.engine.GetResources().LoadSprite("Ring");
  ring->mSize = {60, 60};
  w.engine.Step(1.0 / 60);
  ExpectProbes(w.presentation.Capture(), {{{0, 0}, kRed}, {{-25, 0}, kBlue}, {{0, 60}, kRed}});
}

// The window opened last, which is the test's own.
SDL_Window* LastWindow() {
  SDL_Window* window = nullptr;
  for (Uint32 id = 1; id < 4096; ++id) {
    if (SDL_Window* found = SDL_GetWindowFromID(id))
      window = found;
  }
  return window;
}

// The screenshot key saves a frame drawn for it: after a frame that drew nothing, a GPU's back buffer
// holds no defined picture, which stands here as a window scribbled over behind the renderer's back.
TEST(RendererWindow, ScreenshotKeySavesAFreshlyDrawnFrame) {
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "fruitlink-screenshot-key";
  // Clears what an interrupted run may have left, since the test later expects exactly one file in
  // the folder.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  {
    WindowOnDriver w("dummy", dir.string());
    ASSERT_TRUE(w.presentation.HasWindow());
    auto* red = w.engine.GetScene().CreateObject("Red", w.canvas)->AddComponent<Image>();
    red->mColor = {1, 0, 0, 1};
    // Covers the whole 300 × 600 canvas, so any blue found in the saved picture can come only from
    // the clear below.
    red->mSize = {300, 600};
    w.engine.Step(1.0 / 60);
    // Nothing has changed since the first step, so this is the frame that draws nothing.
    w.engine.Step(1.0 / 60);
    SDL_Window* window = LastWindow();
    ASSERT_NE(window, nullptr);
    SDL_Renderer* target = SDL_GetRenderer(window);
    // Paints over the red picture directly through SDL, without the presentation knowing; saving
    // without redrawing would store this blue.
    SDL_SetRenderDrawColor(target, 0, 0, 255, 255);
    SDL_RenderClear(target);
    InputEvent key;
    key.kind = InputEvent::Kind::kScreenshot;
    // The event takes effect in the following step, which has to draw the scene again and write
    // the file.
    w.presentation.InjectEvent(key);
    w.engine.Step(1.0 / 60);
  }
  // The file's name is chosen by the presentation, so the test lists the folder and accepts
  // whatever single file it finds.
  std::vector<std::filesystem::path> shots;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    shots.push_back(entry.path());
  ASSERT_EQ(shots.size(), 1u);
  ResourceCache files(dir.string());
  const auto shot = files.LoadSprite(shots[0].stem().string());
  ASSERT_TRUE(shot);
  ExpectProbes(PixelImage{shot->width, shot->height, shot->reload()}, {{{0, 0}, kRed}, {{-100, 200}, kRed}});
  std::filesystem::remove_all(dir);
}

// A resized window gives the game its pixels in the shape of the screen it started with, so that the
// picture is drawn at the window's own scale, letterboxed.
TEST(RendererWindow, TheGamesScreenIsTheWindowsPixelsInTheGamesShape) {
  WindowOnDriver w("dummy");
  ASSERT_TRUE(w.presentation.HasWindow());
  auto* red = w.engine.GetScene().CreateObject("Red", w.canvas)->AddComponent<Image>();
  red->mColor = {1, 0, 0, 1};
  // Wide enough to cover every screen in the cases, so a black probe would mean bars inside the
  // game's own picture.
  red->mSize = {2000, 600};
  SDL_Window* window = LastWindow();
  ASSERT_NE(window, nullptr);
  struct Case {
    int width;
    int height;
    int screenWidth;
    int screenHeight;
  };
  // The shape stays 1 : 2, as in the starting 200 × 400. A 500 × 800 window is limited by its
  // height and gives 400 × 800; a 300 × 800 one is limited by its width and gives 300 × 600.
  for (const Case& c : {Case{400, 800, 400, 800}, Case{500, 800, 400, 800}, Case{300, 800, 300, 600},
                        Case{200, 400, 200, 400}}) {
    SDL_SetWindowSize(window, c.width, c.height);
    w.engine.Step(1.0 / 60);
    EXPECT_EQ(w.engine.ScreenWidth(), c.screenWidth) << c.width << " x " << c.height;
    EXPECT_EQ(w.engine.ScreenHeight(), c.screenHeight) << c.width << " x " << c.height;
    // The capture holds the game's screen without the bars, so it has the engine's size and not
    // the window's. Probes at y = ±295 check that the picture reaches almost to its top and bottom
    // edges.
    const PixelImage image = w.presentation.Capture();
    EXPECT_EQ(image.width, c.screenWidth) << c.width << " x " << c.height;
    EXPECT_EQ(image.height, c.screenHeight) << c.width << " x " << c.height;
    ExpectProbes(image, {{{0, 0}, kRed}, {{0, 295}, kRed}, {{0, -295}, kRed}});
  }
}

TEST(RendererFont, CoversChineseAndLatinAndGrowsWithTheText) {
  std::string error;
  const auto font = Font::Load(Font::kSystemFont, error);
  ASSERT_TRUE(font) << error;
  for (char32_t c : std::u32string(U"经典模式开始Aa0!"))
    EXPECT_TRUE(font->HasGlyph(c)) << static_cast<int>(c);
  // The three bitmaps are compared with each other rather than with fixed sizes: four characters
  // must be over three times as wide as one but equally high, and a line break must make the text
  // narrower and over 25 pixels higher.
  const Font::Bitmap one = font->Render(U"经", 32, TextAlign::kLeft);
  const Font::Bitmap four = font->Render(U"经典模式", 32, TextAlign::kLeft);
  const Font::Bitmap twoLines = font->Render(U"经典\n模式", 32, TextAlign::kLeft);
  EXPECT_GE(one.height, 32);
  EXPECT_GT(four.width, 3 * one.width);
  EXPECT_EQ(four.height, one.height);
  EXPECT_LT(twoLines.width, four.width);
  EXPECT_GT(twoLines.height, four.height + 25);
  // Some pixel must be nearly opaque, so a bitmap of the right size with only faint or empty
  // glyphs fails.
  EXPECT_GT(*std::max_element(four.alpha.begin(), four.alpha.end()), 200);
}

TEST(RendererFont, LocatePrefersTheGamesOwnFont) {
  const std::filesystem::path assets = std::filesystem::path(::testing::TempDir()) / "fruitlink-font-assets";
  std::filesystem::remove_all(assets);
  // With no assets folder at all, the system font is the answer rather than an error.
  EXPECT_EQ(Font::Locate(assets.string()), Font::kSystemFont);
  std::filesystem::create_directories(assets / "Fonts");
  // The content is no real font, so this shows that Locate goes by the file's presence and does
  // not parse it. The temporary stream closes at the end of the statement, before the lookup.
  std::ofstream(assets / "Fonts" / "Game.ttc") << "font";
  EXPECT_EQ(Font::Locate(assets.string()), (assets / "Fonts" / "Game.ttc").string());
  std::filesystem::remove_all(assets);
}

TEST(RendererUtf8, DecodesCharactersAndReplacesBrokenSequences) {
  struct Case {
    std::string text;
    std::u32string decoded;
  };
  // Each byte of a broken sequence becomes one U+FFFD, and decoding resumes at the next byte, so a
  // following x or b survives. Broken cases are a cut-off character, an overlong form of '/' (C0
  // AF), an encoded surrogate (ED A0 80) and a stray FF. The literal with FF is split, since the b
  // would otherwise be read as part of the hex escape.
  const std::vector<Case> cases = {
      {"Ab", U"Ab"},
      {"\xE7\xBB\x8F\xE5\x85\xB8", U"经典"},
      {"\xF0\x9F\x8D\x8E", U"\U0001F34E"},
      {"\xE7\xBB", U"\uFFFD\uFFFD"},
      {"\xC0\xAF", U"\uFFFD\uFFFD"},
      {"\xED\xA0\x80x", U"\uFFFD\uFFFD\uFFFDx"},
      {"a\xFF"
       "b",
       U"a\uFFFDb"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DecodeUtf8(c.text), c.decoded) << c.text;
}

TEST(RendererComponents, SpriteBoundsAreTheSpritesOwnSize) {
  Engine engine{EngineOptions{}};
  engine.GetResources().AddSprite("Tile", MakeSprite("Tile", 48, 20, [](int, int) {
                                    return std::array<std::uint8_t, 4>{1, 2, 3, 4};
                                  }));
  SceneObject* o = engine.GetScene().CreateObject("Tile");
  // The scale must not show in the bounds: they stay 48 × 20 rather than 144 × 60.
  o->SetLocalScale({3, 3, 1});
  auto* sprite = o->AddComponent<SpriteRenderer>();
  auto* mask = o->AddComponent<SpriteMask>();
  // Without a sprite the width is 0 and nothing is dereferenced.
  EXPECT_FLOAT_EQ(sprite->Bounds().x, 0);
  sprite->mSprite = engine.GetResources().LoadSprite("Tile");
  mask->mSprite = sprite->mSprite;
  EXPECT_FLOAT_EQ(sprite->Bounds().x, 48);
  EXPECT_FLOAT_EQ(sprite->Bounds().y, 20);
  EXPECT_FLOAT_EQ(mask->Bounds().x, 48);
  // Without a camera the implicit one stands at z = -10 over the origin.
  EXPECT_EQ(Camera::Main(), nullptr);
  // Default options give a 540 × 960 screen: x is 270 + 30 × 1.6 = 318 and y is 480 − 60 × 1.6 =
  // 384. The depth in z is what lets ScreenToWorld lead back to the starting point.
  const Vec3 p = Camera::MainView().WorldToScreen({30, -60, 0});
  EXPECT_FLOAT_EQ(p.x, 270 + 30 * 960.0f / 600.0f);
  EXPECT_FLOAT_EQ(p.y, 480 - 60 * 960.0f / 600.0f);
  EXPECT_FLOAT_EQ(p.z, 10);
  const Vec3 back = Camera::MainView().ScreenToWorld(p);
  EXPECT_NEAR(back.x, 30, 1e-3f);
  EXPECT_NEAR(back.y, -60, 1e-3f);
  EXPECT_NEAR(back.z, 0, 1e-5f);
}

EngineOptions ShowcaseOptions() {
  EngineOptions options = ScreenOptions(1080, 1920);
  // The test data folder comes from a macro that the build has to define as a string.
  options.assetsDir = FRUITLINK_TEST_DATA;
  return options;
}

// The showcase: a scene file with images, a rotated sprite, a half-filled bar, Chinese and Latin texts
// and a world sprite, drawn at the phone's full resolution.
TEST(RendererShowcase, DrawsTheSceneFileAtPhoneResolution) {
  Log::SetConsole(false);
  Log::ClearRecent();
  // Registration comes before the scene is loaded, so that the components in the scene file can be
  // created.
  RegisterPresentationComponents();
  Engine engine{ShowcaseOptions()};
  engine.GetResources().AddSprite("Sprites/Checker", MakeSprite("Sprites/Checker", 16, 16, [](int x, int y) {
                                    // Squares of 4 × 4 pixels alternate, starting light at (0, 0);
                                    // pixel (4, 0) gives 1 + 0, which is odd and therefore blue.
                                    const bool light = ((x / 4) + (y / 4)) % 2 == 0;
                                    return light ? std::array<std::uint8_t, 4>{240, 240, 240, 255}
                                                 : std::array<std::uint8_t, 4>{60, 120, 200, 255};
                                  }));
  engine.GetResources().AddSprite("Sprites/Fruit", MakeSprite("Sprites/Fruit", 64, 64, [](int x, int y) {
                                    const float dx = static_cast<float>(x) - 31.5f;
                                    const float dy = static_cast<float>(y) - 35.5f;
                                    // A red disc of radius 27 around (31.5, 35.5). It is tested
                                    // before the green stem, so it wins where the two overlap in
                                    // rows 9 and below; everything else is transparent.
                                    if (dx * dx + dy * dy < 27.0f * 27.0f) {
                                      return std::array<std::uint8_t, 4>{220, 30, 40, 255};
                                    }
                                    if (x >= 30 && x < 44 && y < 10)
                                      return std::array<std::uint8_t, 4>{40, 180, 60, 255};
                                    return std::array<std::uint8_t, 4>{0, 0, 0, 0};
                                  }));
  SdlPresentation presentation(engine, PresentationOptions{});
  engine.SetPresentation(&presentation);
  // The sprites were added under their names beforehand, so the loaded scene can find them without
  // image files.
  ASSERT_TRUE(engine.LoadSceneNow("PresentationShowcase"));
  engine.Step(1.0 / 60);
  const PixelImage image = presentation.Capture();
  ASSERT_TRUE(image.SavePng("/tmp/fruitlink-presentation.png"));
  EXPECT_FALSE(Log::Contains("threw"));

  const Rgb background{26, 36, 64};
  ExpectProbes(image, {{{-100, 50}, kRed},
                       {{-150, 250}, background},
                       {{100, 50}, {220, 30, 40}},
                       {{-100, -60}, {51, 230, 77}},
                       {{100, -60}, {77, 77, 77}},
                       {{80, -150}, {255, 140, 26}},
                       {{-130, -240}, {141, 145, 160}},
                       {{0, 290}, kBlack}});
  // The rotated checker covers its centre and reaches past the unrotated corner's diagonal.
  const auto [cx, cy] = PixelOf({0, 50}, 1080, 1920);
  const std::uint8_t* centre = image.At(cx, cy);
  // Either checker colour passes: the darker one sums to 60 + 120 + 200 = 380, while the
  // background sums to 126.
  EXPECT_GT(centre[0] + centre[1] + centre[2], 250);
  // Texts: the title, the Latin line and the button's label leave lit pixels in their rows.
  const auto [tx, ty] = PixelOf({0, 225}, 1080, 1920);
  // At 1920 pixels for 600 units, one unit is 3.2 pixels, so this window spans 150 units to each
  // side and about 28 up and down. The background, at 126, stays below CountLit's threshold.
  EXPECT_GT(CountLit(image, tx - 480, ty - 90, tx + 480, ty + 90).count, 2000);
  const auto [sx, sy] = PixelOf({0, 175}, 1080, 1920);
  EXPECT_GT(CountLit(image, sx - 480, sy - 45, sx + 480, sy + 45).count, 1000);
  const auto [bx, by] = PixelOf({0, -150}, 1080, 1920);
  EXPECT_GT(CountLit(image, bx - 300, by - 90, bx + 300, by + 90).count, 2000);
  // The world strip below the panel, drawn through the scene's camera.
  const auto [gx, gy] = PixelOf({0, -290}, 1080, 1920);
  const std::uint8_t* ground = image.At(gx, gy);
  // Red and green together are 62 in the panel's background and 0 in black, so exceeding 200 shows
  // that the world sprite was drawn here.
  EXPECT_GT(ground[0] + ground[1], 200);
  engine.SetPresentation(nullptr);
}

}  // namespace

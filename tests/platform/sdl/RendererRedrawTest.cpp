#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Resample.h"
#include "platform/sdl/OffscreenTarget.h"
#include "platform/sdl/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "tests/support/ScreenOptions.h"

using namespace platform;

namespace {

std::shared_ptr<Sprite> Checker(int side) {
  auto sprite = std::make_shared<Sprite>();
  sprite->path = "Checker";
  sprite->width = side;
  sprite->height = side;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const std::uint8_t v = (x + y) % 2 == 0 ? 255 : 0;
      sprite->rgba.insert(sprite->rgba.end(), {v, v, v, 255});
    }
  }
  return sprite;
}

// A 300 x 600 screen drawn with SDL's software renderer: one canvas unit is one pixel.
class RendererRedraw : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsole(false);
    SceneObject* canvas = engine.GetScene().CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    SceneObject* object = engine.GetScene().CreateObject("Picture", canvas);
    image = object->AddComponent<Image>();
    image->mSprite = Checker(64);
    image->mSize = {32, 32};
  }
  // A frame at 60 a second.
  bool Draw() { return renderer.Draw(engine.GetScene(), 300, 600, seconds += 1.0 / 60); }

  Engine engine{ScreenOptions(300, 600)};
  OffscreenTarget target{300, 600};
  Renderer renderer{target.Sdl(), ""};
  Image* image = nullptr;
  double seconds = 0;
};

// An unchanged frame is not drawn again; anything that moves a pixel is.
TEST_F(RendererRedraw, DrawsOnlyFramesThatDiffer) {
  ASSERT_TRUE(target.Ok());
  struct Step {
    std::string what;
    std::function<void()> change;
    bool drawn;
  };
  const std::vector<Step> steps{
      {"nothing", [] {}, false},
      {"a move by a pixel",
       [&] {
         image->Object().SetLocalPosition({1, 0, 0});
       },
       true},
      {"a move within the same pixel",
       [&] {
         image->Object().SetLocalPosition({1.1f, 0, 0});
       },
       false},
      {"a fill that still ends on the same pixel", [&] { image->mFillAmount = 0.995f; }, false},
      {"a fill that cuts a pixel", [&] { image->mFillAmount = 0.5f; }, true},
      {"a tint",
       [&] {
         image->mColor = {1, 0, 0, 1};
       },
       true},
      {"a lost picture", [&] { renderer.Invalidate(); }, true},
      {"another sprite of the same size", [&] { image->mSprite = Checker(64); }, true},
      {"nothing again", [] {}, false},
      {"a new size",
       [&] {
         image->mSize = {40, 40};
       },
       true},
      // A size after the first is left to SDL for a frame, then the picture's own copy replaces it.
      {"its own copy at that size", [] {}, true},
      {"nothing at last", [] {}, false},
  };
  EXPECT_TRUE(Draw());
  for (const Step& step : steps) {
    step.change();
    EXPECT_EQ(Draw(), step.drawn) << step.what;
  }
}

// A small change is drawn only where it lies, a new picture included, and leaves the same picture as
// drawing the whole frame: over the black of an empty screen, and over an opaque backdrop, under which
// nothing needs drawing.
TEST_F(RendererRedraw, PartialRedrawMatchesAFullOne) {
  SceneObject* canvas = engine.GetScene().FindByName("Canvas");
  SceneObject* turned = engine.GetScene().CreateObject("Turned", canvas);
  turned->SetLocalPosition({-60, 100, 0});
  auto* bar = turned->AddComponent<Image>();
  bar->mSize = {80, 10};
  bar->mColor = {0, 0.5f, 1, 0.8f};
  Image* added = nullptr;
  const std::vector<std::function<void()>> changes{
      [&] {
        image->Object().SetLocalPosition({20, -7, 0});
      },
      [&] {
        turned->SetLocalEuler({0, 0, 35});
      },
      [&] { bar->mFillAmount = 0.4f; },
      [&] {
        image->mColor = {1, 1, 1, 0.5f};
      },
      [&] { image->mSprite = Checker(64); },
      [&] {
        image->mSprite = Checker(64);
        image->Object().SetLocalPosition({-50, 40, 0});
      },
      // A copy that comes or goes between others, so that the later copies pair one place off.
      [&] {
        added = engine.GetScene().CreateObject("Added", &image->Object())->AddComponent<Image>();
        added->mSize = {12, 12};
        added->mColor = {1, 0, 0, 1};
      },
      [&] { added->Object().SetActive(false); },
  };
  for (const bool backdrop : {false, true}) {
    if (backdrop) {
      auto* under = engine.GetScene().CreateObject("Backdrop", canvas)->AddComponent<Image>();
      under->mSize = {300, 600};
      under->mColor = {0.2f, 0.3f, 0.1f, 1};
      image->Object().SetParent(&under->Object());
      turned->SetParent(&under->Object());
      // As before the first pass, so that every change changes something again.
      image->Object().SetLocalPosition({0, 0, 0});
      image->mColor = {1, 1, 1, 1};
      turned->SetLocalEuler({0, 0, 0});
      bar->mFillAmount = 1;
    }
    ASSERT_TRUE(Draw());
    for (std::size_t i = 0; i < changes.size(); ++i) {
      changes[i]();
      ASSERT_TRUE(Draw()) << "change " << i << (backdrop ? " over the backdrop" : "");
      EXPECT_TRUE(renderer.DrawnAreas().has_value()) << "change " << i;
      const PixelImage partial = target.ReadPixels();
      renderer.Invalidate();
      ASSERT_TRUE(Draw());
      EXPECT_TRUE(partial.rgba == target.ReadPixels().rgba)
          << "change " << i << (backdrop ? " over the backdrop" : "");
    }
  }
}

std::shared_ptr<Sprite> Stripes(int width, int height, std::uint8_t shade) {
  auto sprite = std::make_shared<Sprite>();
  sprite->path = "Stripes" + std::to_string(shade);
  sprite->width = width;
  sprite->height = height;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const auto v = static_cast<std::uint8_t>(shade + (y % 7) * 20 + (x % 5) * 3);
      sprite->rgba.insert(sprite->rgba.end(), {v, static_cast<std::uint8_t>(255 - v), shade, 255});
    }
  }
  return sprite;
}

// A list under a ScrollView that moves by whole pixels has its viewport's pixels shifted, and only the
// strip that came into view, its changed copies and what else lies in the viewport drawn again; the
// picture is the one a whole drawing makes. A move by part of a pixel, or a viewport the list's ground
// does not cover, is drawn the usual way. `on` draws the scene onto `surface`.
void ScrollsAsAWholeDrawing(Engine& engine, Image& image, Renderer& on, const OffscreenTarget& surface) {
  on.SetTargetSurface(surface.Surface());
  double seconds = 0;
  const auto draw = [&] { return on.Draw(engine.GetScene(), 300, 600, seconds += 1.0 / 60); };
  SceneObject* canvas = engine.GetScene().FindByName("Canvas");
  image.Object().SetActive(false);
  auto* backdrop = engine.GetScene().CreateObject("Backdrop", canvas)->AddComponent<Image>();
  backdrop->mSize = {300, 600};
  backdrop->mColor = {0.2f, 0.3f, 0.1f, 1};
  SceneObject* list = engine.GetScene().CreateObject("List", canvas);
  auto* view = list->AddComponent<ScrollView>();
  view->mViewportSize = {300, 400};
  std::vector<SceneObject*> rows;
  // The rows run from above the viewport to below it, off the screen at the bottom.
  for (int k = 0; k < 8; ++k) {
    SceneObject* row = engine.GetScene().CreateObject("Row" + std::to_string(k), list);
    row->SetLocalPosition({0, 250.0f - 100.0f * static_cast<float>(k), 0});
    auto* ground = row->AddComponent<Image>();
    ground->mSprite = Stripes(300, 100, static_cast<std::uint8_t>(20 * k));
    ground->mSize = {300, 100};
    auto* cell = engine.GetScene().CreateObject("Cell", row)->AddComponent<Image>();
    cell->mSprite = Checker(16);
    cell->mSize = {30, 30};
    cell->mColor = {1, 1, 1, 0.6f};
    cell->Object().SetLocalPosition({-100.0f + 40.0f * static_cast<float>(k), 0, 0});
    rows.push_back(row);
  }
  // Drawn after the list: a bar over the viewport's top edge and a veil over its middle.
  auto* header = engine.GetScene().CreateObject("Header", canvas)->AddComponent<Image>();
  header->mSize = {300, 60};
  header->mColor = {0.8f, 0.6f, 0.2f, 1};
  header->Object().SetLocalPosition({0, 215, 0});
  auto* veil = engine.GetScene().CreateObject("Veil", canvas)->AddComponent<Image>();
  veil->mSize = {120, 40};
  veil->mColor = {0, 0, 1, 0.5f};
  const PixelRect viewport{0, 100, 300, 400};
  const auto movesBy = [&](float dy) {
    return [&, dy] { list->SetLocalPosition(list->LocalPosition() + Vec3{0, dy, 0}); };
  };
  const struct {
    const char* what;
    std::function<void()> change;
    bool shifted;
  } steps[] = {
      {"down the list", movesBy(7), true},
      {"further, quickly", movesBy(46), true},
      {"back up", movesBy(-20), true},
      {"a row reused at the other end, a cell changed",
       [&] {
         rows[0]->SetLocalPosition({0, 250.0f - 800.0f, 0});
         rows[3]->Find("Cell")->GetComponent<Image>()->mColor = {1, 0, 0, 1};
         list->SetLocalPosition(list->LocalPosition() + Vec3{0, 30, 0});
       },
       true},
      {"the veil moved as well",
       [&] {
         movesBy(-9)();
         veil->Object().SetLocalPosition({30, -50, 0});
       },
       true},
      {"part of a pixel", movesBy(0.6f), false},
      {"the ground leaves a gap", [&] { rows[2]->SetActive(false); }, false},
      {"a move over the gap", movesBy(5), false},
  };
  ASSERT_TRUE(draw());
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    ASSERT_TRUE(draw());
    const std::optional<std::vector<PixelRect>>& areas = on.DrawnAreas();
    // A shifted frame reports the whole viewport as drawn, after the areas it drew; others draw as usual,
    // in areas or whole.
    const bool shifted = areas.has_value() && !areas->empty() && areas->back().x == viewport.x &&
                         areas->back().y == viewport.y && areas->back().width == viewport.width &&
                         areas->back().height == viewport.height;
    EXPECT_EQ(shifted, step.shifted);
    const PixelImage drawn = surface.ReadPixels();
    on.Invalidate();
    ASSERT_TRUE(draw());
    EXPECT_TRUE(drawn.rgba == surface.ReadPixels().rgba) << "the picture differs from a whole drawing";
  }
}

TEST_F(RendererRedraw, AScrolledListShiftsItsPixelsAndMatchesAFullDrawing) {
  ScrollsAsAWholeDrawing(engine, *image, renderer, target);
}

// A window of another shape shows the screen in a box: the rows moved are the box's.
TEST_F(RendererRedraw, ALetterboxedScreenShiftsTheRowsOfItsBox) {
  OffscreenTarget window{340, 700};
  window.ShowIn({20, 50, 300, 600});
  Renderer boxed{window.Sdl(), ""};
  ScrollsAsAWholeDrawing(engine, *image, boxed, window);
}

// A sprite that can read its pixels again gives them up once its copies are made and it has not needed
// them for half a second; a new size reads them again, and keeps them from then on, and the screen shows
// what a sprite that kept them would show.
TEST_F(RendererRedraw, LetsGoOfPixelsItCanReadAgain) {
  const std::shared_ptr<Sprite> kept = Checker(64);
  const auto reloaded = std::make_shared<Sprite>();
  reloaded->path = "Reloaded";
  reloaded->width = 64;
  reloaded->height = 64;
  int reads = 0;
  reloaded->reload = [&reads, pixels = kept->rgba] {
    ++reads;
    return pixels;
  };
  SceneObject* other = engine.GetScene().CreateObject("Kept", engine.GetScene().FindByName("Canvas"));
  other->SetLocalPosition({0, 100, 0});
  auto* keeper = other->AddComponent<Image>();
  keeper->mSprite = kept;
  keeper->mSize = {32, 32};
  image->mSprite = reloaded;
  ASSERT_TRUE(Draw());
  EXPECT_EQ(reads, 1);
  const std::size_t keptBytes = 64 * 64 * 4;
  const std::size_t withPixels = renderer.Store().Bytes();
  const PixelImage before = target.ReadPixels();
  for (int frame = 0; frame < 31; ++frame)
    Draw();
  EXPECT_EQ(renderer.Store().Bytes(), withPixels - keptBytes) << "unused for half a second";
  EXPECT_FALSE(kept->rgba.empty()) << "a sprite that cannot read them again keeps them";
  EXPECT_EQ(reads, 1);
  renderer.Invalidate();
  ASSERT_TRUE(Draw());
  EXPECT_TRUE(before.rgba == target.ReadPixels().rgba) << "the resized copy stays while drawn";

  image->mSize = {48, 48};
  keeper->mSize = {48, 48};
  Draw();
  Draw();
  EXPECT_EQ(reads, 2);
  for (int frame = 0; frame < 31; ++frame)
    Draw();
  image->mSize = {52, 52};
  Draw();
  Draw();
  EXPECT_EQ(reads, 2) << "pixels read again are kept: they are wanted again and again";
  image->mSize = {48, 48};
  Draw();
  Draw();
  const PixelImage picture = target.ReadPixels();
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 48; ++x) {
      // The reloaded picture sits at the centre, the kept one 100 units above it.
      const std::uint8_t* a = picture.At(150 - 24 + x, 300 - 24 + y);
      const std::uint8_t* b = picture.At(150 - 24 + x, 200 - 24 + y);
      ASSERT_TRUE(std::equal(a, a + 4, b)) << x << ", " << y;
    }
  }
}

// A picture that changes size may be a frame of an animation: it is stretched until a size holds for a
// second frame, also while another object shows it at a size that stays. One that another object shows
// at a second size, or that appears again at a new size (a page opened over another), gets its resized
// copy at once.
TEST_F(RendererRedraw, ResizesAPictureAtOnceUnlessItIsChangingSize) {
  ASSERT_TRUE(Draw());
  ASSERT_EQ(renderer.Made().resizes, 1u);
  SceneObject* second = engine.GetScene().CreateObject("Second", engine.GetScene().FindByName("Canvas"));
  second->SetLocalPosition({0, 100, 0});
  auto* other = second->AddComponent<Image>();
  other->mSprite = image->mSprite;
  other->mSize = {48, 48};
  struct Step {
    std::string what;
    std::function<void()> change;
    std::size_t made;
  };
  const std::vector<Step> steps{
      {"a second object shows it at another size", [] {}, 1},
      {"nothing changes", [] {}, 0},
      {"the first one grows (an animation's frame)",
       [&] {
         image->mSize = {40, 40};
       },
       0},
      {"the new size holds", [] {}, 1},
      {"the second one hidden", [&] { second->SetActive(false); }, 0},
      {"half a second later",
       [&] {
         for (int frame = 0; frame < 31; ++frame)
           Draw();
       },
       0},
      {"the second one shown again at a new size",
       [&] {
         other->mSize = {56, 56};
         second->SetActive(true);
       },
       1},
      {"the second one grows on (an animation's frame, while the first stays)",
       [&] {
         other->mSize = {60, 60};
       },
       0},
      {"and on",
       [&] {
         other->mSize = {62, 62};
       },
       0},
      {"its size holds", [] {}, 1},
  };
  for (const Step& step : steps) {
    const std::size_t before = renderer.Made().resizes;
    step.change();
    const std::size_t during = renderer.Made().resizes;
    Draw();
    EXPECT_EQ(renderer.Made().resizes - during, step.made) << step.what;
    EXPECT_EQ(during, before) << step.what << ": nothing made while waiting";
  }
}

// Only a picture's first texture marks a frame as showing a new picture: not its other sizes, nor a
// second object showing it; another picture does again.
TEST_F(RendererRedraw, TellsTheFramesThatShowAPictureForTheFirstTime) {
  ASSERT_TRUE(Draw());
  EXPECT_TRUE(renderer.ShowedNewPictures());
  SceneObject* second = engine.GetScene().CreateObject("Second", engine.GetScene().FindByName("Canvas"));
  second->SetLocalPosition({0, 100, 0});
  auto* other = second->AddComponent<Image>();
  other->mSprite = image->mSprite;
  other->mSize = {48, 48};
  Draw();
  EXPECT_FALSE(renderer.ShowedNewPictures()) << "a second object at another size";
  image->mSize = {40, 40};
  Draw();
  Draw();
  EXPECT_FALSE(renderer.ShowedNewPictures()) << "a new size of the same picture";
  other->mSprite = Checker(64);
  Draw();
  EXPECT_TRUE(renderer.ShowedNewPictures()) << "another picture";
  Draw();
  EXPECT_FALSE(renderer.ShowedNewPictures()) << "nothing new";
}

// When the pixels cannot be read again the picture is not drawn, with one error line, and nothing fails.
TEST_F(RendererRedraw, APictureWhosePixelsAreGoneIsLeftOut) {
  const auto sprite = std::make_shared<Sprite>();
  sprite->path = "Checker";
  sprite->width = 64;
  sprite->height = 64;
  sprite->reload = [first = Checker(64)->rgba]() mutable { return std::exchange(first, {}); };
  image->mSprite = sprite;
  Log::ClearRecent();
  ASSERT_TRUE(Draw());
  for (int frame = 0; frame < 31; ++frame)
    Draw();
  ASSERT_EQ(renderer.Store().Bytes(), 32u * 32u * 4u) << "only the resized copy is kept";
  image->mSize = {48, 48};
  Draw();
  Draw();
  const PixelImage picture = target.ReadPixels();
  const std::uint8_t* middle = picture.At(150, 300);
  ASSERT_NE(middle, nullptr);
  EXPECT_EQ(middle[0] + middle[1] + middle[2], 0) << "nothing drawn where the picture was";
  std::vector<std::string> errors;
  for (const LogLine& line : Log::Recent()) {
    if (line.level == LogLine::Level::kError)
      errors.push_back(line.text);
  }
  EXPECT_EQ(errors, std::vector<std::string>{"Sprite 'Checker' has no pixels to draw."});
}

// A picture baked at twice its size on screen is shrunk by averaging: a fine checker turns an even grey
// instead of aliasing into stripes.
TEST_F(RendererRedraw, ShrunkPicturesAverageTheirPixels) {
  ASSERT_TRUE(Draw());
  const PixelImage picture = target.ReadPixels();
  for (int y = 290; y < 310; y += 3) {
    for (int x = 140; x < 160; x += 3) {
      const std::uint8_t* px = picture.At(x, y);
      ASSERT_NE(px, nullptr);
      EXPECT_NEAR(px[0], 128, 2) << x << ", " << y;
    }
  }
}

// A picture blown up past the screen's edges shows its middle: at 150 pixels a texel, pure red up to the
// red texels' centres (75 pixels in from the screen's left edge) and pure blue from the blue ones'.
TEST_F(RendererRedraw, PicturesPastTheEdgesShowTheirMiddle) {
  auto halves = std::make_shared<Sprite>();
  halves->path = "Halves";
  halves->width = 4;
  halves->height = 4;
  for (int i = 0; i < 16; ++i)
    halves->rgba.insert(halves->rgba.end(),
                        {std::uint8_t(i % 4 < 2 ? 255 : 0), 0, std::uint8_t(i % 4 < 2 ? 0 : 255), 255});
  image->mSprite = halves;
  image->mSize = {600, 1200};
  ASSERT_TRUE(Draw());
  const PixelImage picture = target.ReadPixels();
  for (const auto& [x, red] :
       std::vector<std::pair<int, bool>>{{2, true}, {60, true}, {240, false}, {297, false}}) {
    const std::uint8_t* px = picture.At(x, 300);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(px[0], red ? 255 : 0) << x;
    EXPECT_EQ(px[2], red ? 0 : 255) << x;
  }
}

TEST(Resample, AveragesWhenShrinkingAndInterpolatesWhenGrowing) {
  struct Case {
    std::string what;
    int width, height;
    std::vector<std::uint8_t> rgba;
    int newWidth, newHeight;
    std::vector<std::uint8_t> expected;
  };
  const std::vector<Case> cases{
      {"black and white to grey", 2, 1, {0, 0, 0, 255, 255, 255, 255, 255}, 1, 1, {128, 128, 128, 255}},
      // A transparent pixel's colour must not show: the average is blue at half cover, not purple.
      {"transparent red beside blue", 2, 1, {255, 0, 0, 0, 0, 0, 255, 255}, 1, 1, {0, 0, 255, 128}},
      {"three pixels into two",
       3,
       1,
       {0, 0, 0, 255, 90, 90, 90, 255, 180, 180, 180, 255},
       2,
       1,
       {30, 30, 30, 255, 150, 150, 150, 255}},
      {"one pixel grown stays itself",
       1,
       1,
       {10, 200, 30, 255},
       2,
       2,
       {10, 200, 30, 255, 10, 200, 30, 255, 10, 200, 30, 255, 10, 200, 30, 255}},
      // Growing weighs colours by their alpha too: the ramp into a transparent pixel stays blue.
      {"transparent red beside blue grown",
       2,
       1,
       {255, 0, 0, 0, 0, 0, 255, 255},
       4,
       1,
       {0, 0, 0, 0, 0, 0, 255, 64, 0, 0, 255, 191, 0, 0, 255, 255}},
      {"two pixels grown to four ramp between them",
       2,
       1,
       {0, 0, 0, 255, 200, 200, 200, 255},
       4,
       1,
       {0, 0, 0, 255, 50, 50, 50, 255, 150, 150, 150, 255, 200, 200, 200, 255}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ResampleRgba(c.rgba.data(), c.width, c.height, c.newWidth, c.newHeight), c.expected) << c.what;
  }
  const std::vector<std::uint8_t> one{1, 2, 3, 4};
  EXPECT_TRUE(ResampleRgba(one.data(), 1, 1, 0, 1).empty());
}

// A part of a resized picture holds exactly the pixels of that part of the whole resized picture.
TEST(Resample, APartMatchesTheSameRegionOfTheWhole) {
  const std::shared_ptr<Sprite> picture = Checker(5);
  const int size = 13;
  const std::vector<std::uint8_t> whole = ResampleRgba(picture->rgba.data(), 5, 5, size, size);
  const std::vector<PixelRect> parts{{0, 0, 13, 13}, {4, 3, 6, 7}, {10, 11, 3, 2}, {-2, 5, 6, 20}};
  for (const PixelRect& part : parts) {
    const std::vector<std::uint8_t> cut = ResampleRgba(picture->rgba.data(), 5, 5, size, size, part);
    const int x0 = std::max(part.x, 0);
    const int y0 = std::max(part.y, 0);
    const int w = std::min(part.x + part.width, size) - x0;
    const int h = std::min(part.y + part.height, size) - y0;
    ASSERT_EQ(cut.size(), static_cast<std::size_t>(w * h * 4)) << part.x << ", " << part.y;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        for (int c = 0; c < 4; ++c) {
          ASSERT_EQ(cut[(y * w + x) * 4 + c], whole[((y0 + y) * size + x0 + x) * 4 + c])
              << "part at " << part.x << ", " << part.y << ", pixel " << x << ", " << y;
        }
      }
    }
  }
}

// An opaque picture grows by the same interpolation as one with alpha, within a step of 255 or two,
// though it takes a faster way there; shrinking takes the same way for both.
TEST(Resample, AnOpaquePictureResizesAsOneWithAlphaDoes) {
  const int width = 23;
  const int height = 17;
  std::vector<std::uint8_t> opaque;
  for (int i = 0; i < width * height; ++i) {
    opaque.insert(opaque.end(), {static_cast<std::uint8_t>(i * 37), static_cast<std::uint8_t>(i * 11 + 90),
                                 static_cast<std::uint8_t>(255 - i * 5), 255});
  }
  // Alpha that is not all 255 takes the general way; one corner barely below changes no colour.
  std::vector<std::uint8_t> almost = opaque;
  almost[3] = 254;
  for (const auto& [newWidth, newHeight] : {std::pair{61, 40}, std::pair{23, 50}, std::pair{11, 9}}) {
    const std::vector<std::uint8_t> fast = ResampleRgba(opaque.data(), width, height, newWidth, newHeight);
    const std::vector<std::uint8_t> general = ResampleRgba(almost.data(), width, height, newWidth, newHeight);
    ASSERT_EQ(fast.size(), general.size());
    int worst = 0;
    for (std::size_t i = 0; i < fast.size(); ++i)
      worst = std::max(worst, std::abs(int(fast[i]) - int(general[i])));
    EXPECT_LE(worst, 2) << newWidth << " x " << newHeight;
  }
}

// Resizing straight into a texture's rows gives the same pixels, in either byte order.
TEST(Resample, IntoARowPitchAndEitherOrderMatchesTheVector) {
  const std::shared_ptr<Sprite> picture = Checker(5);
  for (std::size_t i = 0; i < picture->rgba.size(); i += 4)
    picture->rgba[i] = static_cast<std::uint8_t>(i);
  const std::vector<PixelRect> parts{{0, 0, 13, 9}, {4, 3, 6, 5}};
  for (const PixelRect& part : parts) {
    const std::vector<std::uint8_t> expected = ResampleRgba(picture->rgba.data(), 5, 5, 13, 9, part);
    for (const bool bgra : {false, true}) {
      const int pitch = part.width * 4 + 12;
      std::vector<std::uint8_t> rows(static_cast<std::size_t>(pitch) * part.height, 7);
      ASSERT_TRUE(ResampleRgbaInto(picture->rgba.data(), 5, 5, 13, 9, part, rows.data(), pitch, bgra,
                                   IsOpaque(picture->rgba.data(), 25)));
      for (int y = 0; y < part.height; ++y) {
        for (int x = 0; x < part.width; ++x) {
          const std::uint8_t* want = &expected[(y * part.width + x) * 4];
          const std::uint8_t* got = &rows[y * pitch + x * 4];
          const std::array<std::uint8_t, 4> order =
              bgra ? std::array<std::uint8_t, 4>{got[2], got[1], got[0], got[3]}
                   : std::array<std::uint8_t, 4>{got[0], got[1], got[2], got[3]};
          ASSERT_TRUE(std::equal(want, want + 4, order.begin())) << x << ", " << y << (bgra ? " bgra" : "");
        }
        EXPECT_EQ(rows[y * pitch + part.width * 4], 7) << "nothing written past the row";
      }
    }
  }
  std::vector<std::uint8_t> untouched(16, 7);
  EXPECT_FALSE(
      ResampleRgbaInto(picture->rgba.data(), 5, 5, 13, 9, {20, 0, 4, 4}, untouched.data(), 16, false, true));
  EXPECT_EQ(untouched, std::vector<std::uint8_t>(16, 7));
}

}  // namespace

/*
 * Checks the draw commands that DrawListBuilder makes from a scene, without a real backend. A fake
 * store of pictures hands out one fixed handle for each kind of texture, so the handle in a
 * command tells which way the builder chose to show something. The first test runs a table of
 * single-image scenes, each a small change to the same picture, and compares both the commands and
 * the resized copies requested. The second keeps one builder over several frames, because the size
 * a text is rendered at depends on the frame before.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Font.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DrawListBuilder.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/support/ScreenOptions.h"

using namespace platform;

namespace {

// Textures by what they are: a sprite's own, a resized copy or part, the white pixel, a text.
constexpr TextureHandle kOwn{1};
constexpr TextureHandle kResized{2};
constexpr TextureHandle kWhite{3};
constexpr TextureHandle kText{4};

// Answers as a backend's store would, and records the resized copies asked for.
class FakePictures : public Pictures {
 public:
  // Keyed by sprite path. A test enters just what differs from a default Look, since the lookups
  // below add a default one for a path not listed.
  std::map<std::string, Look> looks;
  // Paths of sprites that have no pixels to show; LookOf answers nullopt for them.
  std::set<std::string> broken;
  std::vector<std::string> asked;
  // The pixel size of each text rendered, in order of the calls.
  std::vector<int> textSizes;

  std::optional<Look> LookOf(const std::shared_ptr<const Sprite>& sprite) override {
    if (broken.count(sprite->path) > 0)
      return std::nullopt;
    return looks[sprite->path];
  }
  // Not recorded, so a picture shown from its own texture leaves asked empty.
  TextureHandle Own(const Sprite&) override { return kOwn; }
  // Here width and height are the size of the whole picture once scaled, and part is the region of
  // that scaled picture wanted. With its middle on the screen's left edge, a 32 x 32 picture is
  // requested as "Fruit 32x32 from 16,0 16x32".
  std::optional<Texture> Resized(const Sprite& sprite, int width, int height,
                                 const PixelRect& part) override {
    asked.push_back(sprite.path + " " + std::to_string(width) + "x" + std::to_string(height) + " from " +
                    std::to_string(part.x) + "," + std::to_string(part.y) + " " + std::to_string(part.width) +
                    "x" + std::to_string(part.height));
    // The texture is as large as the part, not the whole copy, so a command that shows a cut
    // picture still has its source start at 0,0.
    return Texture{kResized, part.width, part.height, looks[sprite.path].opaque};
  }
  // A text renders three times as wide as its size in pixels.
  std::optional<Texture> Text(const Font&, std::string_view, int pixelSize,
                              const std::array<std::uint8_t, 3>&, TextAlign) override {
    textSizes.push_back(pixelSize);
    return Texture{kText, pixelSize * 3, pixelSize, false};
  }
  Texture White() override { return {kWhite, 1, 1, true}; }
};

std::shared_ptr<const Sprite> MakeSprite(const std::string& path, int width, int height) {
  auto sprite = std::make_shared<Sprite>();
  sprite->path = path;
  sprite->width = width;
  sprite->height = height;
  // Four bytes a pixel, all 255: opaque white. The cast comes first so that the product is worked
  // out in size_t rather than int.
  sprite->rgba.assign(static_cast<std::size_t>(width) * height * 4, 255);
  return sprite;
}

// Both rectangles are x, y, width, height: source in the texture's pixels, dest in the screen's,
// measured from the top left. Turn, pivot and flips keep DrawCommand's defaults; Turned and
// Mirrored add them.
DrawCommand Command(TextureHandle texture, std::array<int, 4> source, std::array<float, 4> dest,
                    std::array<std::uint8_t, 4> color = {255, 255, 255, 255}, bool blend = true) {
  DrawCommand command;
  command.texture = texture;
  command.source = source;
  command.dest = dest;
  command.color = color;
  command.blend = blend;
  return command;
}

// The colour bytes are cast to int because a stream would write them as characters.
std::string Describe(const DrawCommand& c) {
  std::ostringstream out;
  out << "texture " << c.texture.id << " source " << c.source[0] << "," << c.source[1] << " " << c.source[2]
      << "x" << c.source[3] << " dest " << c.dest[0] << "," << c.dest[1] << " " << c.dest[2] << "x"
      << c.dest[3] << " turned " << c.degrees << " about " << c.pivot[0] << "," << c.pivot[1] << " flip "
      << c.flipX << c.flipY << " colour " << int(c.color[0]) << "," << int(c.color[1]) << ","
      << int(c.color[2]) << "," << int(c.color[3]) << " blend " << c.blend;
  return out.str();
}

// A 300 x 600 screen: one canvas unit is one pixel, the canvas's origin pixel (150, 300).
struct Case {
  std::string what;
  // Handed to the builder as the backend's trait. With false, a turned picture comes from its own
  // texture instead of a resized copy.
  bool resizesSlowly;
  // Runs once the picture has its defaults and before the build, so it can override any of them.
  std::function<void(Image&, FakePictures&)> setUp;
  // Compared in order, as later commands are drawn over earlier ones.
  std::vector<DrawCommand> expected;
  std::vector<std::string> asked;
};

// GoogleTest finds this by its name and the namespace of Case, and uses it to print the parameter
// in place of its raw bytes.
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.what;
}

class DrawListBuilderCase : public ::testing::TestWithParam<Case> {};

// A picture of 64 x 64 pixels shown at 32 x 32 units, at canvas (10.5, 20) unless a case moves it.
TEST_P(DrawListBuilderCase, ListsWhatAnImageShows) {
  const Case& c = GetParam();
  Log::SetConsole(false);
  Engine engine{ScreenOptions(300, 600)};
  SceneObject* canvas = engine.GetScene().CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  SceneObject* object = engine.GetScene().CreateObject("Picture", canvas);
  object->SetLocalPosition({10.5f, 20, 0});
  auto* image = object->AddComponent<Image>();
  image->mSprite = MakeSprite("Fruit", 64, 64);
  image->mSize = {32, 32};
  FakePictures pictures;
  c.setUp(*image, pictures);
  // The scene holds no text, so the font callback can return null.
  DrawListBuilder builder(pictures, c.resizesSlowly, [] { return nullptr; });
  std::vector<DrawCommand> commands;
  builder.Build(engine.GetScene(), 300, 600, commands);
  // Has to stop the test on a mismatch, since the loop below indexes both lists by the same i.
  ASSERT_EQ(commands.size(), c.expected.size());
  for (std::size_t i = 0; i < commands.size(); ++i)
    EXPECT_TRUE(commands[i] == c.expected[i])
        << Describe(commands[i]) << "\n  instead of " << Describe(c.expected[i]);
  // An exact match, so a copy requested without need fails the case as well.
  EXPECT_EQ(pictures.asked, c.asked);
}

// The angle has the opposite sign to the object's: canvas y grows upwards and screen y downwards,
// so 90 in the scene is -90 here. The pivot is relative to dest, which makes {16, 16} the middle
// of a 32 x 32 picture.
DrawCommand Turned(DrawCommand command, double degrees, std::array<float, 2> pivot) {
  command.degrees = degrees;
  command.pivot = pivot;
  return command;
}

// A negative x scale arrives as a flip, while the width in dest stays positive.
DrawCommand Mirrored(DrawCommand command, std::array<float, 2> pivot) {
  command.flipX = true;
  command.pivot = pivot;
  return command;
}

const auto kAsIs = [](Image&, FakePictures&) {};

// The picture's centre is pixel (150 + 10.5, 300 - 20) = (160.5, 280), so its corner is (144.5,
// 264). Straight pictures are moved to whole pixels, giving 145; turned and mirrored ones keep
// 144.5. The case names become test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    DrawListBuilder, DrawListBuilderCase,
    ::testing::Values(
        Case{"OnWholePixelsFromItsCopyAtThatSize", true, kAsIs,
             {Command(kResized, {0, 0, 32, 32}, {145, 264, 32, 32})}, {"Fruit 32x32 from 0,0 32x32"}},
        // Backends that stretch quickly show straight pictures with the same pixels as the others, and
        // turn a picture's own texture.
        Case{"OnWholePixelsFromItsCopyWhereTheBackendStretchesQuickly", false, kAsIs,
             {Command(kResized, {0, 0, 32, 32}, {145, 264, 32, 32})}, {"Fruit 32x32 from 0,0 32x32"}},
        Case{"TurnedFromItsOwnTextureWhereTheBackendStretchesQuickly", false,
             [](Image& i, FakePictures&) { i.Object().SetLocalEuler({0, 0, 90}); },
             {Turned(Command(kOwn, {0, 0, 64, 64}, {144.5f, 264, 32, 32}), -90, {16, 16})}, {}},
        Case{"OpaqueAtFullAlphaWithoutBlending", true,
             [](Image&, FakePictures& p) { p.looks["Fruit"].opaque = true; },
             {Command(kResized, {0, 0, 32, 32}, {145, 264, 32, 32}, {255, 255, 255, 255}, false)},
             {"Fruit 32x32 from 0,0 32x32"}},
        Case{"WithoutASpriteAFilledRectangle", true,
             [](Image& i, FakePictures&) {
               // With no sprite there is no texture either, and the command carries an empty
               // handle. Alpha 0.5 * 255 = 127.5 rounds to 128.
               i.mSprite = nullptr;
               i.mColor = {1, 0, 0, 0.5f};
             },
             {Command({}, {0, 0, 1, 1}, {145, 264, 32, 32}, {255, 0, 0, 128})}, {}},
        Case{"OfOneColourAFilledRectangleInTheTintedColour", true,
             [](Image& i, FakePictures& p) {
               // The tint multiplies each channel: green is 200 * 0.5 = 100. The result has alpha
               // 255, so blending is off.
               p.looks["Fruit"].plain = std::array<std::uint8_t, 4>{200, 200, 0, 255};
               i.mColor = {1, 0.5f, 1, 1};
             },
             {Command({}, {0, 0, 1, 1}, {145, 264, 32, 32}, {200, 100, 0, 255}, false)}, {}},
        Case{"OfOneColourTurnedTheWhitePixelStretched", true,
             [](Image& i, FakePictures& p) {
               // The same kind of picture as above, but a turned one takes the white pixel's
               // texture where the straight one has an empty handle.
               p.looks["Fruit"].plain = std::array<std::uint8_t, 4>{255, 255, 255, 255};
               i.Object().SetLocalEuler({0, 0, 90});
             },
             {Turned(Command(kWhite, {0, 0, 1, 1}, {144.5f, 264, 32, 32}, {255, 255, 255, 255}, false), -90,
                     {16, 16})},
             {}},
        Case{"MirroredFromItsCopyFlipped", true,
             [](Image& i, FakePictures&) { i.Object().SetLocalScale({-1, 1, 1}); },
             {Mirrored(Command(kResized, {0, 0, 32, 32}, {144.5f, 264, 32, 32}), {16, 16})},
             {"Fruit 32x32 from 0,0 32x32"}},
        Case{"HalfFilledItsLeftHalf", true, [](Image& i, FakePictures&) { i.mFillAmount = 0.5f; },
             {Command(kResized, {0, 0, 16, 32}, {145, 264, 16, 32})}, {"Fruit 32x32 from 0,0 32x32"}},
        Case{"CutAtTheScreensEdgeOnlyThePartOnScreen", true,
             [](Image& i, FakePictures&) { i.Object().SetLocalPosition({-150, 0, 0}); },
             {Command(kResized, {0, 0, 16, 32}, {0, 284, 16, 32})}, {"Fruit 32x32 from 16,0 16x32"}},
        Case{"OffTheScreenNothing", true,
             [](Image& i, FakePictures&) { i.Object().SetLocalPosition({200, 0, 0}); }, {}, {}},
        Case{"InactiveNothing", true, [](Image& i, FakePictures&) { i.Object().SetActive(false); }, {}, {}},
        Case{"TransparentNothing", true, [](Image& i, FakePictures&) { i.mColor.a = 0; }, {}, {}},
        Case{"WithoutPixelsNothing", true, [](Image&, FakePictures& p) { p.broken.insert("Fruit"); }, {}, {}},
        Case{"WorldSpritesBeforeTheUi", true,
             [](Image& i, FakePictures&) {
               // Created after the picture and outside the canvas, yet its command comes first. At
               // scale 2 the 30 x 30 sprite covers 60 x 60 pixels around the middle of the screen,
               // (150, 300), so its corner is (120, 270).
               SceneObject* world = i.Object().GetScene().CreateObject("World");
               world->SetLocalScale({2, 2, 1});
               world->AddComponent<SpriteRenderer>()->mSprite = MakeSprite("Ground", 30, 30);
               // The corner is now (160.5 - 32, 280 - 32) = (128.5, 248), moved to the whole pixel
               // 129.
               i.mSize = {64, 64};
             },
             // The implicit camera shows 600 world units over the screen's 600 pixels; the image is at
             // its own size, which needs no copy.
             {Command(kResized, {0, 0, 60, 60}, {120, 270, 60, 60}), Command(kOwn, {0, 0, 64, 64}, {129, 248, 64, 64})},
             {"Ground 60x60 from 0,0 60x60"}}),
    [](const auto& info) { return info.param.what; });

// A scaled text shows the same glyphs on every backend once its scale holds: rendered at its size on
// screen from the second frame at that size, stretched from the canvas-size texture while it changes.
TEST(DrawListBuilderText, AScaleThatHoldsIsRenderedAtItsSize) {
  Log::SetConsole(false);
  std::string error;
  const std::unique_ptr<Font> font = Font::Load(Font::kSystemFont, error);
  ASSERT_NE(font, nullptr) << error;
  Engine engine{ScreenOptions(300, 600)};
  SceneObject* canvas = engine.GetScene().CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  SceneObject* object = engine.GetScene().CreateObject("Label", canvas);
  auto* text = object->AddComponent<Text>();
  text->mText = "26";
  text->mFontSize = 20;
  FakePictures pictures;
  // One builder serves all the frames, as it has to remember the last scale. The callback refers
  // to font, which is declared earlier and so outlives it.
  DrawListBuilder builder(pictures, false, [&font] { return font.get(); });
  // For one build: the text's scale, the pixel size its texture should be rendered at, and the
  // size it should cover on screen.
  struct Frame {
    float scale;
    int renderedAt;
    std::array<float, 2> size;
  };
  // At 1.5 the first frame stretches the 20 pixel texture, 60 x 20, to 90 x 30; the second renders
  // at 20 * 1.5 = 30 and covers the same area. Changing to 2 goes back to 20, not to the 30 just
  // used, and then settles at 40. At scale 1 both sizes are 20.
  const std::vector<Frame> frames{
      {1.5f, 20, {90, 30}}, {1.5f, 30, {90, 30}}, {2, 20, {120, 40}}, {2, 40, {120, 40}}, {1, 20, {60, 20}}};
  for (const Frame& frame : frames) {
    object->SetLocalScale({frame.scale, frame.scale, 1});
    // Emptied for each frame so that the check below sees this build's requests alone.
    pictures.textSizes.clear();
    std::vector<DrawCommand> commands;
    builder.Build(engine.GetScene(), 300, 600, commands);
    ASSERT_EQ(commands.size(), 1u) << "at scale " << frame.scale;
    EXPECT_EQ(pictures.textSizes, std::vector<int>{frame.renderedAt}) << "at scale " << frame.scale;
    EXPECT_EQ(commands[0].texture, kText);
    // The fake's texture is three times its pixel size wide, so this means the whole texture is
    // shown: 90 when rendered at 30.
    EXPECT_EQ(commands[0].source[2], frame.renderedAt * 3) << "at scale " << frame.scale;
    EXPECT_EQ((std::array<float, 2>{commands[0].dest[2], commands[0].dest[3]}), frame.size)
        << "at scale " << frame.scale;
  }
}

}  // namespace

/*
 * Walks a scene and fills the caller's vector with draw commands. Build keeps the screen size and
 * the output pointer in members for the length of the call, draws the world sprites, then goes
 * through the collected UI nodes. Sprites, ImageOf and TextOf each work out a source, a centre and
 * a size in pixels with y down, and hand them to Quad, which drops what cannot be seen, picks the
 * texture and appends the command. The text sizes are carried from one frame to the next, so the
 * same builder has to be used for successive frames.
 */
#include "platform/ui/DrawListBuilder.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraView.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiNode.h"

namespace platform {

namespace {

// Clamping first keeps the cast in range: 1.2 gives 255 and does not wrap, and 0.5 gives 127.5,
// rounded to 128.
std::uint8_t Channel(float v) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// The tint multiplied by a picture's single colour, so that Quad can draw the white pixel in the
// product: a tint of 0.5 over a byte of 128 gives about 0.25.
Color Tinted(const Color& tint, const std::array<std::uint8_t, 4>& colour) {
  return {tint.r * colour[0] / 255.0f, tint.g * colour[1] / 255.0f, tint.b * colour[2] / 255.0f,
          tint.a * colour[3] / 255.0f};
}

// The walks below stop at an object that fails this, so a hidden parent hides its whole subtree.
bool Shown(const SceneObject& object) {
  return object.ActiveSelf() && !object.IsDestroyed();
}

// Depth first, an object before its children, so the first shown camera in hierarchy order wins.
const Camera* FindCamera(const SceneObject& object) {
  if (!Shown(object))
    return nullptr;
  if (const Camera* camera = object.GetComponent<Camera>())
    return camera;
  for (const auto& child : object.Children()) {
    if (const Camera* camera = FindCamera(*child))
      return camera;
  }
  return nullptr;
}

// An object counts as within itself, so the list's own node does not end its run in Build.
bool Within(const SceneObject* object, const SceneObject* ancestor) {
  for (; object != nullptr; object = object->Parent()) {
    if (object == ancestor)
      return true;
  }
  return false;
}

}  // namespace

// The pictures are held by reference and must outlive the builder. The font function is only
// stored here; TextOf calls it.
DrawListBuilder::DrawListBuilder(Pictures& pictures, bool resizesSlowly, std::function<const Font*()> font)
    : mPictures(pictures), mResizesSlowly(resizesSlowly), mFont(std::move(font)) {}

void DrawListBuilder::Build(const Scene& scene, int screenWidth, int screenHeight,
                            std::vector<DrawCommand>& out) {
  mScreenWidth = screenWidth;
  mScreenHeight = screenHeight;
  mOut = &out;
  out.clear();
  // Last frame's sizes become the ones to compare with, and the older map is emptied for this
  // frame. A text that was not drawn last frame therefore starts again as unsettled.
  std::swap(mTextSizesBefore, mTextSizesNow);
  mTextSizesNow.clear();
  World(scene);
  // A screen 1200 pixels high gives 2 pixels per canvas unit.
  const float pixelsPerUnit = static_cast<float>(screenHeight) / Canvas::kHeightUnits;
  mScrolled.reset();
  // The list's subtree is drawn in one run: the first object past it ends the run.
  const SceneObject* list = nullptr;
  for (const UiNode& node : UiNode::Collect(scene)) {
    // Checked before the node draws anything, so that end, which is exclusive, does not take in
    // the first copy past the list.
    if (list != nullptr && !Within(node.object, list)) {
      mScrolled->end = out.size();
      list = nullptr;
    }
    // mScrolled stays set after its run has ended, so a second or nested ScrollView starts no run
    // and its content is drawn like any other.
    if (const ScrollView* view = node.object->GetComponent<ScrollView>(); view != nullptr && !mScrolled) {
      StartList(node, *view, pixelsPerUnit);
      list = node.object;
    }
    if (const Image* image = node.object->GetComponent<Image>())
      ImageOf(node, *image, pixelsPerUnit);
    if (const Text* text = node.object->GetComponent<Text>())
      TextOf(node, *text, pixelsPerUnit);
  }
  // The list's subtree came last, so no later node closed the run.
  if (list != nullptr)
    mScrolled->end = out.size();
  mOut = nullptr;
}

void DrawListBuilder::StartList(const UiNode& node, const ScrollView& view, float pixelsPerUnit) {
  // Canvas y points up and screen y down, hence the subtraction: at 2 pixels per unit on a 1200
  // pixel high screen, y = 100 lands at 600 - 200 = 400. The node's own position is left out, as
  // the viewport stays put while the list moves.
  const Vec2 centre{static_cast<float>(mScreenWidth) * 0.5f + view.mViewportCentre.x * pixelsPerUnit,
                    static_cast<float>(mScreenHeight) * 0.5f - view.mViewportCentre.y * pixelsPerUnit};
  const Vec2 half{view.mViewportSize.x * 0.5f * pixelsPerUnit, view.mViewportSize.y * 0.5f * pixelsPerUnit};
  const int left = std::max(0, static_cast<int>(std::lround(centre.x - half.x)));
  const int top = std::max(0, static_cast<int>(std::lround(centre.y - half.y)));
  const int right = std::min(mScreenWidth, static_cast<int>(std::lround(centre.x + half.x)));
  const int bottom = std::min(mScreenHeight, static_cast<int>(std::lround(centre.y + half.y)));
  // A viewport wholly off the screen has its right edge left of its left one after clipping, so
  // the sizes are held at 0. The list's vertical position stays unrounded, and the run is empty
  // until Build sets its end.
  mScrolled = ScrollRun{{left, top, std::max(0, right - left), std::max(0, bottom - top)},
                        static_cast<float>(mScreenHeight) * 0.5f - node.position.y * pixelsPerUnit,
                        mOut->size(),
                        mOut->size()};
}

void DrawListBuilder::World(const Scene& scene) {
  CameraView view;
  view.screenWidth = mScreenWidth;
  view.screenHeight = mScreenHeight;
  // Only the position and the orthographic size are taken from the camera. With no shown camera
  // the view keeps its default values.
  for (const auto& root : scene.Roots()) {
    if (const Camera* camera = FindCamera(*root)) {
      view.position = camera->Object().WorldPosition();
      view.halfHeight = camera->mOrthographicSize;
      break;
    }
  }
  for (const auto& root : scene.Roots())
    Sprites(*root, view);
}

void DrawListBuilder::Sprites(const SceneObject& object, const CameraView& view) {
  // A canvas's subtree is left to the UI pass in Build; going into it here would draw its sprites
  // through the camera.
  if (!Shown(object) || object.GetComponent<Canvas>() != nullptr)
    return;
  if (const SpriteRenderer* sprite = object.GetComponent<SpriteRenderer>();
      sprite != nullptr && sprite->mSprite) {
    if (const std::optional<Source> source = SourceOf(sprite->mSprite)) {
      const float k = view.PixelsPerUnit();
      const Vec3 screen = view.WorldToScreen(object.WorldPosition());
      const Vec3 scale = object.WorldScale();
      // At scale 1 a sprite pixel is one world unit: 64 pixels at scale 0.5 and 2 pixels per unit
      // cover 64 screen pixels. A negative scale gives a negative size, which Quad turns into a
      // mirror flag.
      const Vec2 size{static_cast<float>(sprite->mSprite->width) * scale.x * k,
                      static_cast<float>(sprite->mSprite->height) * scale.y * k};
      Quad(*source, {screen.x, static_cast<float>(mScreenHeight) - screen.y}, size,
           RotationAboutZ(object.WorldRotation()), 1, sprite->mColor);
    }
  }
  for (const auto& child : object.Children())
    Sprites(*child, view);
}

void DrawListBuilder::ImageOf(const UiNode& node, const Image& image, float pixelsPerUnit) {
  std::optional<Source> source;
  // White stands in only for an image without a sprite. One whose sprite yields no source draws
  // nothing.
  if (image.mSprite)
    source = SourceOf(image.mSprite);
  else
    source = White();
  if (!source)
    return;
  const Vec2 centre{static_cast<float>(mScreenWidth) * 0.5f + node.position.x * pixelsPerUnit,
                    static_cast<float>(mScreenHeight) * 0.5f - node.position.y * pixelsPerUnit};
  const Vec2 size{image.mSize.x * node.scale.x * pixelsPerUnit, image.mSize.y * node.scale.y * pixelsPerUnit};
  Quad(*source, centre, size, node.rotation, image.mFillAmount, image.mColor);
}

void DrawListBuilder::TextOf(const UiNode& node, const Text& text, float pixelsPerUnit) {
  // Returns before the font is asked for, so an empty or transparent text does not cause it to be
  // loaded.
  if (text.mText.empty() || text.mColor.a <= 0)
    return;
  const Font* font = mFont();
  if (font == nullptr)
    return;
  // An evenly scaled text is rendered at its size on screen once that size holds for a second frame, so
  // that it shows the same glyphs on every backend, not a texture stretched by each one's own filter;
  // while a scale changes the canvas-size texture is stretched, so scale tweens do not make one texture
  // a frame. The alpha is the copy's, so a fading text keeps its texture.
  int pixelSize = static_cast<int>(std::lround(text.mFontSize * pixelsPerUnit));
  // The scale the texture is rendered at.
  float rendered = 1;
  // An uneven or mirrored scale cannot be met by a font size, so such a text keeps the canvas-size
  // texture and is stretched.
  if (node.scale.x == node.scale.y && node.scale.y > 0 && node.scale.y != 1) {
    const int scaled = static_cast<int>(std::lround(text.mFontSize * pixelsPerUnit * node.scale.y));
    // Recorded even when it does not match yet, so the next frame can find it. With font size 24,
    // 2 pixels per unit and scale 1.5, the first frame stretches a 48 pixel text and the second
    // renders it at 72.
    mTextSizesNow[node.object] = scaled;
    const auto before = mTextSizesBefore.find(node.object);
    if (before != mTextSizesBefore.end() && before->second == scaled) {
      pixelSize = scaled;
      rendered = node.scale.y;
    }
  }
  if (pixelSize < 1)
    return;
  const std::optional<Pictures::Texture> texture =
      mPictures.Text(*font, text.mText, pixelSize,
                     {Channel(text.mColor.r), Channel(text.mColor.g), Channel(text.mColor.b)}, text.mAlign);
  if (!texture)
    return;
  // Dividing by the rendered scale gives the width before the node's scale, so the offset is the
  // same for either texture: 144 pixels at scale 1.5 and 2 pixels per unit are 48 units.
  const float widthUnits = static_cast<float>(texture->width) / (pixelsPerUnit * rendered);
  float offset = 0;
  // Moves the text's centre so that its edge meets the box's edge. A 48 unit text in a 200 unit
  // box moves by -76 and spans -100 to -52; one wider than the box keeps its left edge and runs
  // over on the right.
  if (text.mAlign == TextAlign::kLeft)
    offset = (widthUnits - text.mSize.x) * 0.5f;
  if (text.mAlign == TextAlign::kRight)
    offset = (text.mSize.x - widthUnits) * 0.5f;
  const Vec2 canvasCentre = node.ToCanvas({offset, 0});
  const Vec2 centre{static_cast<float>(mScreenWidth) * 0.5f + canvasCentre.x * pixelsPerUnit,
                    static_cast<float>(mScreenHeight) * 0.5f - canvasCentre.y * pixelsPerUnit};
  // Rendered at the scale, it is drawn at its own size.
  const Vec2 stretch = rendered == 1 ? node.scale : Vec2{1, 1};
  const Vec2 size{static_cast<float>(texture->width) * stretch.x,
                  static_cast<float>(texture->height) * stretch.y};
  Quad({nullptr, *texture, {}}, centre, size, node.rotation, 1, Color{1, 1, 1, text.mColor.a});
}

void DrawListBuilder::Quad(const Source& given, Vec2 centre, Vec2 size, float degrees, float fill,
                           const Color& tint) {
  // A one-colour picture is swapped for the white pixel with the colour moved into the tint, so it
  // needs neither its own texture nor a resize.
  const bool plain = given.look.plain.has_value();
  const Source source = plain ? White() : given;
  const Color color = plain ? Tinted(tint, *given.look.plain) : tint;
  DrawCommand command;
  // From here on the size is positive and mirroring lives in the flags, which the size tests and
  // the rounding below rely on.
  if (size.x < 0) {
    size.x = -size.x;
    command.flipX = true;
  }
  if (size.y < 0) {
    size.y = -size.y;
    command.flipY = true;
  }
  fill = std::clamp(fill, 0.0f, 1.0f);
  const std::uint8_t alpha = Channel(color.a);
  if (fill <= 0 || alpha == 0 || size.x < 1e-3f || size.y < 1e-3f)
    return;
  command.color = {Channel(color.r), Channel(color.g), Channel(color.b), alpha};
  // Counter-clockwise with y up is clockwise with y down.
  command.degrees = -static_cast<double>(degrees);
  // Asked only now, since the answer depends on the flips and the angle set above.
  const bool straight = command.Straight();
  Pictures::Texture shown = source.texture;
  if (straight) {
    const int width = static_cast<int>(std::lround(size.x));
    const int height = static_cast<int>(std::lround(size.y));
    // A picture that rounds to no pixels is dropped, but a barely filled bar keeps one: 40 pixels
    // at 0.01 round to 0 and are raised to 1.
    if (width < 1 || height < 1)
      return;
    // The filled part on whole pixels, not yet clipped to the screen: a width of 200 at 0.25 gives
    // 50.
    const PixelRect whole{static_cast<int>(std::lround(centre.x - size.x * 0.5f)),
                          static_cast<int>(std::lround(centre.y - size.y * 0.5f)),
                          std::max(1, static_cast<int>(std::lround(width * fill))), height};
    const std::optional<PixelRect> visible = Intersection(whole, {0, 0, mScreenWidth, mScreenHeight});
    if (!visible)
      return;
    const bool resized = width != source.texture.width || height != source.texture.height;
    std::optional<Pictures::Texture> part;
    // The part is given relative to the picture's own corner: with whole.x at -30 and visible.x at
    // 0 it starts 30 pixels in.
    if (source.sprite != nullptr && resized && !(*visible == whole)) {
      // A backend would resize the whole picture into a temporary first: only the part on screen is
      // made, already cut to what shows. When it cannot be made the picture is copied whole.
      part = mPictures.Resized(*source.sprite, width, height,
                               {visible->x - whole.x, visible->y - whole.y, visible->width, visible->height});
    }
    if (part) {
      shown = *part;
      command.dest = {static_cast<float>(visible->x), static_cast<float>(visible->y),
                      static_cast<float>(visible->width), static_cast<float>(visible->height)};
      // The visible rectangle already has the fill cut off, so cutting the source again below
      // would show only a fraction of the part.
      fill = 1;
    } else {
      // Resized at the full width, not the filled one; the source rectangle below makes the cut,
      // so a changing fill reuses the same size.
      shown = Fitted(source, width, height, {0, 0, width, height});
      command.dest = {static_cast<float>(whole.x), static_cast<float>(whole.y),
                      static_cast<float>(whole.width), static_cast<float>(whole.height)};
    }
  } else {
    if (mResizesSlowly) {
      // The backend would resize the picture on every copy before turning it: it turns one resized once.
      size = {std::round(size.x), std::round(size.y)};
      if (size.x < 1 || size.y < 1)
        return;
      shown = Fitted(source, static_cast<int>(size.x), static_cast<int>(size.y),
                     {0, 0, static_cast<int>(size.x), static_cast<int>(size.y)});
    }
    // The cut keeps the left edge where the whole picture's is, and turns about the whole picture's
    // centre, so a turned bar empties along its own axis.
    command.dest = {centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x * fill, size.y};
    // Measured from the corner of dest, so it may lie outside a cut bar: 100 wide at 0.3 gives a
    // dest of 30 and a pivot at 50.
    command.pivot = {size.x * 0.5f, size.y * 0.5f};
  }
  // Cut in the texture's own pixels, as Fitted may have returned one of another size: 64 wide at
  // 0.25 gives 16.
  command.source = {0, 0, std::max(1, static_cast<int>(std::lround(static_cast<float>(shown.width) * fill))),
                    shown.height};
  // SourceOf leaves the handle empty, so a sprite's own texture is requested only when no resized
  // copy is used.
  if (!shown.handle && source.sprite != nullptr)
    shown.handle = mPictures.Own(*source.sprite);
  if (!shown.handle)
    return;
  // Blending is skipped only when both the texture and the tint are fully opaque.
  command.blend = !(shown.opaque && alpha == 255);
  // A plain colour needs no texture unless it turns.
  command.texture = source.white && straight ? TextureHandle{} : shown.handle;
  mOut->push_back(command);
}

Pictures::Texture DrawListBuilder::Fitted(const Source& source, int width, int height,
                                          const PixelRect& part) {
  const bool whole = part == PixelRect{0, 0, width, height};
  // Texts and the white pixel have no sprite to resize, and a sprite already at this size needs no
  // copy.
  if (source.sprite == nullptr || (whole && width == source.texture.width && height == source.texture.height))
    return source.texture;
  if (const std::optional<Pictures::Texture> resized = mPictures.Resized(*source.sprite, width, height, part))
    return *resized;
  // When resizing fails, the sprite's own texture is returned, possibly without a handle yet, and
  // dest stretches it.
  return source.texture;
}

// No plain colour is set in the look, so Quad does not swap it again.
DrawListBuilder::Source DrawListBuilder::White() {
  return {nullptr, mPictures.White(), {true, std::nullopt}, true};
}

std::optional<DrawListBuilder::Source> DrawListBuilder::SourceOf(
    const std::shared_ptr<const Sprite>& sprite) {
  const std::optional<Pictures::Look> look = mPictures.LookOf(sprite);
  if (!look)
    return std::nullopt;
  // Holds a bare pointer, so the source must not outlive the caller's shared sprite.
  return Source{sprite.get(), {{}, sprite->width, sprite->height, look->opaque}, *look};
}

}  // namespace platform

#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <tuple>
#include <vector>

#include <SDL.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraView.h"
#include "platform/render/ChangedAreas.h"
#include "platform/render/Font.h"
#include "platform/render/Resample.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Utf8.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiNode.h"

namespace platform {

namespace {

constexpr std::size_t kMaxTextTextures = 256;
// About 8 MiB of RGBA.
constexpr std::size_t kMaxTextPixels = 2u << 20;
// Enough for every picture of a 1080 x 1920 screen at its size on screen, and at least three screens'
// worth on taller ones: a cropped full-screen background and a full-screen cover must both stay, or a
// fading cover resizes both again every frame.
constexpr std::size_t kMaxResizedTextures = 1024;
constexpr std::size_t kMaxResizedPixels = 4u << 20;
constexpr std::size_t kResizedScreens = 3;
// Three seconds at 60 frames a second: a texture or a sprite's pixels unused for that long are let go.
// It must outlast an animation's loop (the hint ring's frames come round every 1.6 s), or every frame of
// the loop would be read and resized again each time round.
constexpr std::uint64_t kUnusedFrames = 180;
// Half a second for a sprite's pixels and its texture at its own size: both serve only to make resized
// copies and to stand in while a picture changes size, and are made again cheaply.
constexpr std::uint64_t kUnusedOwnFrames = 30;
// Parts of pictures cut at the screen's edge: one that slides is cut anew every frame, so a part goes
// as soon as a frame has not drawn it.
constexpr std::uint64_t kUnusedPartFrames = 1;
// How far ahead a frame's copies are searched for the last frame's next one when they stop pairing.
constexpr std::size_t kLookAhead = 8;

Uint8 Channel(float v) {
  return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// The one colour of every pixel, if the picture has only one.
std::optional<std::array<std::uint8_t, 4>> PlainColour(const std::vector<std::uint8_t>& rgba) {
  if (rgba.size() < 4)
    return std::nullopt;
  for (std::size_t i = 4; i + 3 < rgba.size(); i += 4) {
    if (!std::equal(rgba.begin(), rgba.begin() + 4, rgba.begin() + static_cast<std::ptrdiff_t>(i)))
      return std::nullopt;
  }
  return std::array<std::uint8_t, 4>{rgba[0], rgba[1], rgba[2], rgba[3]};
}

Color Tinted(const Color& tint, const std::array<std::uint8_t, 4>& colour) {
  return {tint.r * colour[0] / 255.0f, tint.g * colour[1] / 255.0f, tint.b * colour[2] / 255.0f,
          tint.a * colour[3] / 255.0f};
}

const Camera* FindCamera(const SceneObject& object) {
  if (!object.ActiveSelf() || object.IsDestroyed())
    return nullptr;
  if (const Camera* camera = object.GetComponent<Camera>())
    return camera;
  for (const auto& child : object.Children()) {
    if (const Camera* camera = FindCamera(*child))
      return camera;
  }
  return nullptr;
}

void CollectSprites(SceneObject& object, std::vector<SceneObject*>& out) {
  if (!object.ActiveSelf() || object.IsDestroyed() || object.GetComponent<Canvas>() != nullptr)
    return;
  if (object.GetComponent<SpriteRenderer>() != nullptr)
    out.push_back(&object);
  const auto children = object.Children();
  for (const auto& child : children)
    CollectSprites(*child, out);
}

// Without the alpha, which the copy applies: a fading text keeps its texture.
std::string TextKey(const std::string& text, int pixelSize, const Color& color, TextAlign align) {
  char suffix[64];
  std::snprintf(suffix, sizeof suffix, "\x1f%d\x1f%02x%02x%02x\x1f%d", pixelSize, Channel(color.r),
                Channel(color.g), Channel(color.b), static_cast<int>(align));
  return text + suffix;
}

// The layout of the window a renderer draws into: its surface's, not its display mode's, which in the
// browser differs; unknown without a window (offscreen).
Uint32 WindowFormat(SDL_Renderer* target) {
  SDL_Window* window = SDL_RenderGetWindow(target);
  const SDL_Surface* surface = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
  return surface != nullptr  ? surface->format->format
         : window != nullptr ? SDL_GetWindowPixelFormat(window)
                             : Uint32{SDL_PIXELFORMAT_UNKNOWN};
}

// SDL copies fastest between equal layouts: the window's own (with alpha in its unused byte), or the
// offscreen surface's.
Uint32 PreferredFormat(SDL_Renderer* target, bool software) {
  if (software) {
    const Uint32 format = WindowFormat(target);
    if (format == SDL_PIXELFORMAT_BGR888 || format == SDL_PIXELFORMAT_ABGR8888)
      return SDL_PIXELFORMAT_ABGR8888;
    return SDL_PIXELFORMAT_ARGB8888;
  }
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(target, &info) == 0) {
    for (Uint32 i = 0; i < info.num_texture_formats; ++i) {
      const Uint32 format = info.texture_formats[i];
      if (SDL_ISPIXELFORMAT_ALPHA(format) && SDL_BYTESPERPIXEL(format) == 4 &&
          !SDL_ISPIXELFORMAT_FOURCC(format))
        return format;
    }
  }
  return SDL_PIXELFORMAT_RGBA32;
}

// Opaque pictures copy fastest in the target's own layout without alpha: SDL then copies whole rows. The
// bytes are laid out as in `format`, with the alpha byte unused.
Uint32 OpaqueFormat(SDL_Renderer* target, Uint32 format) {
  const Uint32 own = WindowFormat(target);
  if ((own == SDL_PIXELFORMAT_BGR888 && format == SDL_PIXELFORMAT_ABGR8888) ||
      (own == SDL_PIXELFORMAT_RGB888 && format == SDL_PIXELFORMAT_ARGB8888))
    return own;
  return format;
}

// Pictures of megabytes come and go with the screens. glibc raises its threshold for serving blocks from
// their own mappings to the largest block freed, after which such blocks come from the heap and their
// memory stays with the process when they go; a fixed threshold gives it back.
void ReturnPicturesToTheSystem() {
#if defined(__GLIBC__)
  static const bool kSet = mallopt(M_MMAP_THRESHOLD, 128 * 1024) == 1;
  (void)kSet;
#endif
}

}  // namespace

// What a renderer keeps with a sprite: its texture at the sprite's own size (made when first needed) and
// the renderer that made it.
struct Renderer::SpriteTexture {
  SDL_Texture* texture = nullptr;
  std::weak_ptr<int> owner;
  std::uint64_t id = 0;
  bool opaque = false;
  // A picture of one colour is drawn as a filled rectangle: nothing to resize or blend per pixel.
  std::optional<std::array<std::uint8_t, 4>> plain;
  bool broken = false;
  // Whether it has had a resized copy: a picture that changes size is drawn from this texture while a
  // new size is first seen.
  bool resized = false;
  // The sprite, whose pixels are let go when they have not been used for a while and can be read again;
  // the texture goes too when unused for as long.
  std::weak_ptr<const Sprite> sprite;
  std::uint64_t pixelsUsed = 0;
  std::uint64_t textureUsed = 0;
  // Listed among what this renderer may let go.
  bool listed = false;
  ~SpriteTexture() {
    if (texture != nullptr && !owner.expired())
      SDL_DestroyTexture(texture);
  }
};

Renderer::Renderer(SDL_Renderer* target, std::string fontPath)
    : mTarget(target),
      mFontPath(std::move(fontPath)),
      mTexts(kMaxTextTextures, kMaxTextPixels),
      mResized(kMaxResizedTextures, kMaxResizedPixels),
      mParts(kMaxResizedTextures, kMaxResizedPixels) {
  ReturnPicturesToTheSystem();
  SDL_RendererInfo info{};
  mSoftware = target != nullptr && SDL_GetRendererInfo(target, &info) == 0 &&
              (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  mFormat = target != nullptr ? PreferredFormat(target, mSoftware) : Uint32{SDL_PIXELFORMAT_RGBA32};
  mOpaqueFormat = mSoftware ? OpaqueFormat(target, mFormat) : mFormat;
}

Renderer::~Renderer() {
  mTexts.Clear();
  mResized.Clear();
  mParts.Clear();
  if (mWhite != nullptr)
    SDL_DestroyTexture(mWhite);
}

bool Renderer::HasFont() {
  if (!mFontTried) {
    mFontTried = true;
    std::string error;
    mFont = Font::Load(mFontPath, error);
    if (!mFont)
      Log::Error("The font '" + mFontPath + "' could not be loaded (" + error + "); texts are not drawn.");
  }
  return mFont != nullptr;
}

bool Renderer::Draw(const Scene& scene, int screenWidth, int screenHeight) {
  if (mTarget == nullptr)
    return false;
  // The last frame is drawn: what it evicted is no longer needed.
  ++mFrame;
  mTexts.NewFrame();
  mResized.NewFrame();
  mParts.NewFrame();
  // A new scene seldom shows what the last one did: what that one drew goes before this one's is made.
  if (scene.Name() != mSceneName) {
    mSceneName = scene.Name();
    mTexts.DropUnused(0);
    mResized.DropUnused(0);
    mParts.DropUnused(0);
    LetGoOfUnused(0);
  }
  std::swap(mSizesBefore, mSizesNow);
  mSizesNow.clear();
  mScreenSize = {screenWidth, screenHeight};
  // Parts too: a cropped full-screen background under a full-screen cover is two screens of parts in one
  // frame, and a cap below that would cut both anew every frame.
  const std::size_t maxPixels =
      std::max(kMaxResizedPixels, kResizedScreens * static_cast<std::size_t>(screenWidth) *
                                      static_cast<std::size_t>(screenHeight));
  mResized.SetMaxPixels(maxPixels);
  mParts.SetMaxPixels(maxPixels);
  mCopies.clear();
  ListWorld(scene, screenWidth, screenHeight);
  ListCanvas(scene, screenWidth, screenHeight);
  // The listed copies hold what this frame draws; the rest may go.
  mTexts.DropUnused(kUnusedFrames);
  mResized.DropUnused(kUnusedFrames);
  mParts.DropUnused(kUnusedPartFrames);
  LetGoOfUnused(kUnusedOwnFrames);
  const std::array<int, 2> size{screenWidth, screenHeight};
  const bool comparable = !mStale && size == mShownSize;
  const std::optional<int> shift = comparable ? ScrollShift() : std::nullopt;
  std::optional<std::vector<PixelRect>> changed =
      comparable ? ChangedAreas::Gather(Differences(shift), screenWidth, screenHeight) : std::nullopt;
  if (changed && changed->empty())
    return false;
  // SDL's software renderer keeps its picture, so only the areas that changed need drawing again.
  if (!mSoftware)
    changed.reset();
  // The shifted pixels are right once the areas that changed are drawn over them; a whole drawing needs
  // no shift.
  if (shift && changed && !ShiftPixels(mScroll->viewport, *shift))
    changed.reset();
  Execute(changed ? &*changed : nullptr);
  if (shift && changed)
    changed->push_back(mScroll->viewport);
  mDrawnAreas = std::move(changed);
  std::swap(mCopies, mShown);
  mShownScroll = mScroll;
  mMadeSinceShown.clear();
  mShownSize = size;
  mStale = false;
  return true;
}

void Renderer::ListWorld(const Scene& scene, int screenWidth, int screenHeight) {
  CameraView view;
  view.screenWidth = screenWidth;
  view.screenHeight = screenHeight;
  for (const auto& root : scene.Roots()) {
    if (const Camera* camera = FindCamera(*root)) {
      view.position = camera->Object().WorldPosition();
      view.halfHeight = camera->mOrthographicSize;
      break;
    }
  }
  std::vector<SceneObject*> objects;
  for (const auto& root : scene.Roots())
    CollectSprites(*root, objects);
  const float k = view.PixelsPerUnit();
  for (SceneObject* object : objects) {
    const SpriteRenderer* sprite = object->GetComponent<SpriteRenderer>();
    if (sprite == nullptr || !sprite->mSprite)
      continue;
    const Picture picture = PictureFor(sprite->mSprite);
    if (picture.texture == nullptr && picture.held == nullptr)
      continue;
    const Vec3 screen = view.WorldToScreen(object->WorldPosition());
    const Vec3 scale = object->WorldScale();
    const Vec2 size{static_cast<float>(sprite->mSprite->width) * scale.x * k,
                    static_cast<float>(sprite->mSprite->height) * scale.y * k};
    ListQuad(picture, {screen.x, static_cast<float>(screenHeight) - screen.y}, size,
             RotationAboutZ(object->WorldRotation()), 1, sprite->mColor);
  }
}

void Renderer::ListCanvas(const Scene& scene, int screenWidth, int screenHeight) {
  const float pixelsPerUnit = static_cast<float>(screenHeight) / Canvas::kHeightUnits;
  mScroll.reset();
  const SceneObject* list = nullptr;
  const auto inList = [&list](const SceneObject* object) {
    for (; object != nullptr; object = object->Parent()) {
      if (object == list)
        return true;
    }
    return false;
  };
  for (const UiNode& node : UiNode::Collect(scene)) {
    // The subtree is drawn in one run: the first object past it ends the list's copies.
    if (list != nullptr && !inList(node.object)) {
      mScroll->end = mCopies.size();
      list = nullptr;
    }
    if (const ScrollView* view = node.object->GetComponent<ScrollView>(); view != nullptr && !mScroll) {
      const Vec2 centre{static_cast<float>(screenWidth) * 0.5f + view->mViewportCentre.x * pixelsPerUnit,
                        static_cast<float>(screenHeight) * 0.5f - view->mViewportCentre.y * pixelsPerUnit};
      const Vec2 half{view->mViewportSize.x * 0.5f * pixelsPerUnit,
                      view->mViewportSize.y * 0.5f * pixelsPerUnit};
      const int left = std::max(0, static_cast<int>(std::lround(centre.x - half.x)));
      const int top = std::max(0, static_cast<int>(std::lround(centre.y - half.y)));
      const int right = std::min(screenWidth, static_cast<int>(std::lround(centre.x + half.x)));
      const int bottom = std::min(screenHeight, static_cast<int>(std::lround(centre.y + half.y)));
      mScroll = Scroll{{left, top, std::max(0, right - left), std::max(0, bottom - top)},
                       static_cast<float>(screenHeight) * 0.5f - node.position.y * pixelsPerUnit,
                       mCopies.size(),
                       mCopies.size()};
      list = node.object;
    }
    if (const Image* image = node.object->GetComponent<Image>()) {
      ListImage(node, *image, pixelsPerUnit, screenWidth, screenHeight);
    }
    if (const Text* text = node.object->GetComponent<Text>()) {
      ListText(node, *text, pixelsPerUnit, screenWidth, screenHeight);
    }
  }
  if (list != nullptr)
    mScroll->end = mCopies.size();
}

void Renderer::ListImage(const UiNode& node, const Image& image, float pixelsPerUnit, int screenWidth,
                         int screenHeight) {
  const Picture picture = image.mSprite ? PictureFor(image.mSprite) : White();
  if (picture.texture == nullptr && picture.held == nullptr)
    return;
  const Vec2 centre{static_cast<float>(screenWidth) * 0.5f + node.position.x * pixelsPerUnit,
                    static_cast<float>(screenHeight) * 0.5f - node.position.y * pixelsPerUnit};
  const Vec2 size{image.mSize.x * node.scale.x * pixelsPerUnit, image.mSize.y * node.scale.y * pixelsPerUnit};
  ListQuad(picture, centre, size, node.rotation, image.mFillAmount, image.mColor);
}

void Renderer::ListText(const UiNode& node, const Text& text, float pixelsPerUnit, int screenWidth,
                        int screenHeight) {
  if (text.mText.empty() || text.mColor.a <= 0 || !HasFont())
    return;
  // Rendered at the canvas size only; object scale stretches the texture, so scale tweens do not
  // fill the cache with one texture per frame.
  const int pixelSize = static_cast<int>(std::lround(text.mFontSize * pixelsPerUnit));
  if (pixelSize < 1)
    return;
  const std::string key = TextKey(text.mText, pixelSize, text.mColor, text.mAlign);
  const TextureCache::Entry* entry = mTexts.Find(key);
  if (entry == nullptr) {
    const Font::Bitmap bitmap = mFont->Render(DecodeUtf8(text.mText), pixelSize, text.mAlign);
    if (bitmap.width <= 0 || bitmap.height <= 0)
      return;
    std::vector<std::uint8_t> rgba(bitmap.alpha.size() * 4);
    const Uint8 r = Channel(text.mColor.r);
    const Uint8 g = Channel(text.mColor.g);
    const Uint8 b = Channel(text.mColor.b);
    for (std::size_t i = 0; i < bitmap.alpha.size(); ++i) {
      rgba[i * 4] = r;
      rgba[i * 4 + 1] = g;
      rgba[i * 4 + 2] = b;
      rgba[i * 4 + 3] = bitmap.alpha[i];
    }
    SDL_Texture* texture = Upload(bitmap.width, bitmap.height, std::move(rgba), false);
    if (texture == nullptr)
      return;
    entry = &mTexts.Insert(key, {texture, bitmap.width, bitmap.height, false});
  }
  const float widthUnits = static_cast<float>(entry->width) / pixelsPerUnit;
  float offset = 0;
  if (text.mAlign == TextAlign::kLeft)
    offset = (widthUnits - text.mSize.x) * 0.5f;
  if (text.mAlign == TextAlign::kRight)
    offset = (text.mSize.x - widthUnits) * 0.5f;
  const Vec2 canvasCentre = node.ToCanvas({offset, 0});
  const Vec2 centre{static_cast<float>(screenWidth) * 0.5f + canvasCentre.x * pixelsPerUnit,
                    static_cast<float>(screenHeight) * 0.5f - canvasCentre.y * pixelsPerUnit};
  const Vec2 size{static_cast<float>(entry->width) * node.scale.x,
                  static_cast<float>(entry->height) * node.scale.y};
  ListQuad({entry->texture, entry->width, entry->height}, centre, size, node.rotation, 1,
           Color{1, 1, 1, text.mColor.a});
}

void Renderer::ListQuad(const Picture& sprite, Vec2 centre, Vec2 size, float degrees, float fill,
                        const Color& tint) {
  const bool plain = sprite.held != nullptr && sprite.held->plain;
  const Picture picture = plain ? White() : sprite;
  const Color color = plain ? Tinted(tint, *sprite.held->plain) : tint;
  Copy copy;
  if (size.x < 0) {
    size.x = -size.x;
    copy.flip |= SDL_FLIP_HORIZONTAL;
  }
  if (size.y < 0) {
    size.y = -size.y;
    copy.flip |= SDL_FLIP_VERTICAL;
  }
  fill = std::clamp(fill, 0.0f, 1.0f);
  const Uint8 alpha = Channel(color.a);
  if (fill <= 0 || alpha == 0 || size.x < 1e-3f || size.y < 1e-3f)
    return;
  copy.color = {Channel(color.r), Channel(color.g), Channel(color.b), alpha};
  // Counter-clockwise with y up is clockwise with y down.
  copy.degrees = -static_cast<double>(degrees);
  const bool straight = degrees == 0 && copy.flip == SDL_FLIP_NONE;
  Picture shown = picture;
  if (mSoftware && straight) {
    const int width = static_cast<int>(std::lround(size.x));
    const int height = static_cast<int>(std::lround(size.y));
    if (width < 1 || height < 1)
      return;
    const SDL_Rect whole{static_cast<int>(std::lround(centre.x - size.x * 0.5f)),
                         static_cast<int>(std::lround(centre.y - size.y * 0.5f)),
                         std::max(1, static_cast<int>(std::lround(width * fill))), height};
    const SDL_Rect screen{0, 0, mScreenSize[0], mScreenSize[1]};
    SDL_Rect visible;
    if (SDL_IntersectRect(&whole, &screen, &visible) == SDL_FALSE)
      return;
    const bool resized = width != picture.width || height != picture.height;
    bool cropped = false;
    if (picture.sprite != nullptr && resized && SDL_RectEquals(&visible, &whole) == SDL_FALSE) {
      // SDL would scale the whole picture into a temporary first; only the part on screen is made,
      // already cut to what shows. When it cannot be made the picture is copied whole.
      shown =
          Fitted(picture, width, height, {visible.x - whole.x, visible.y - whole.y, visible.w, visible.h});
      cropped = shown.held == nullptr;
    }
    if (cropped) {
      copy.dest = {static_cast<float>(visible.x), static_cast<float>(visible.y),
                   static_cast<float>(visible.w), static_cast<float>(visible.h)};
      fill = 1;
    } else {
      shown = Fitted(picture, width, height, {0, 0, width, height});
      copy.dest = {static_cast<float>(whole.x), static_cast<float>(whole.y), static_cast<float>(whole.w),
                   static_cast<float>(whole.h)};
    }
  } else {
    if (mSoftware) {
      // SDL would resize the picture on every copy before turning it: it turns one resized once instead.
      size = {std::round(size.x), std::round(size.y)};
      if (size.x < 1 || size.y < 1)
        return;
      shown = Fitted(picture, static_cast<int>(size.x), static_cast<int>(size.y),
                     {0, 0, static_cast<int>(size.x), static_cast<int>(size.y)});
    }
    // The cut keeps the left edge where the whole picture's is, and turns about the whole picture's
    // centre, so a rotated bar empties along its own axis.
    copy.dest = {centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x * fill, size.y};
    copy.pivot = {size.x * 0.5f, size.y * 0.5f};
  }
  copy.source = {0, 0, std::max(1, static_cast<int>(std::lround(static_cast<float>(shown.width) * fill))),
                 shown.height};
  if (shown.texture == nullptr)
    shown.texture = BaseTexture(picture);
  if (shown.texture == nullptr)
    return;
  if (picture.held != nullptr && shown.texture == picture.held->texture)
    picture.held->textureUsed = mFrame;
  copy.blend = !(shown.opaque && alpha == 255);
  // A plain colour needs no texture unless it turns.
  copy.texture = mWhite != nullptr && picture.texture == mWhite && straight ? nullptr : shown.texture;
  mCopies.push_back(copy);
}

std::vector<PixelRect> Renderer::Differences(std::optional<int> shift) const {
  std::vector<PixelRect> bounds;
  if (!shift) {
    SequenceDifferences(0, mCopies.size(), 0, mShown.size(), bounds);
    return bounds;
  }
  const Scroll& now = *mScroll;
  const Scroll& shown = *mShownScroll;
  SequenceDifferences(0, now.begin, 0, shown.begin, bounds);
  SequenceDifferences(now.end, mCopies.size(), shown.end, mShown.size(), bounds);
  // The list's copies pair with the shown ones moved by the shift, in any order: its rows are reused
  // and so change places in the drawing order.
  const auto key = [](const Copy& copy) { return std::tuple(copy.dest[1], copy.dest[0], copy.texture); };
  std::vector<Copy> moved(mShown.begin() + static_cast<std::ptrdiff_t>(shown.begin),
                          mShown.begin() + static_cast<std::ptrdiff_t>(shown.end));
  for (Copy& copy : moved)
    copy.dest[1] += static_cast<float>(*shift);
  // The viewport's pixels move with the shift; a copy's parts outside it stay where they were drawn and
  // are drawn again, unless an opaque copy drawn after the list, the same in both frames, hides them.
  const PixelRect& viewport = now.viewport;
  const auto hidden = [this, &now, &shown](const PixelRect& part) {
    for (std::size_t i = now.end; i < mCopies.size(); ++i) {
      const Copy& copy = mCopies[i];
      if (copy.blend || copy.degrees != 0 || copy.flip != SDL_FLIP_NONE ||
          copy.dest[0] > static_cast<float>(part.x) || copy.dest[1] > static_cast<float>(part.y) ||
          copy.dest[0] + copy.dest[2] < static_cast<float>(part.x + part.width) ||
          copy.dest[1] + copy.dest[3] < static_cast<float>(part.y + part.height))
        continue;
      for (std::size_t k = shown.end; k < mShown.size(); ++k) {
        if (mShown[k] == copy && (copy.texture == nullptr || mMadeSinceShown.count(copy.texture) == 0))
          return true;
      }
    }
    return false;
  };
  const auto add = [&bounds, &hidden](const PixelRect& part) {
    if (part.width > 0 && part.height > 0 && !hidden(part))
      bounds.push_back(part);
  };
  const auto outside = [&viewport, &add](const PixelRect& box) {
    const int top = viewport.y;
    const int bottom = viewport.y + viewport.height;
    add({box.x, box.y, box.width, std::min(top, box.y + box.height) - box.y});
    const int below = std::max(bottom, box.y);
    add({box.x, below, box.width, box.y + box.height - below});
    const int from = std::max(top, box.y);
    const int to = std::min(bottom, box.y + box.height);
    add({box.x, from, std::min(viewport.x, box.x + box.width) - box.x, to - from});
    const int right = std::max(viewport.x + viewport.width, box.x);
    add({right, from, box.x + box.width - right, to - from});
  };
  for (std::size_t i = shown.begin; i < shown.end; ++i)
    outside(BoundsOf(mShown[i]));
  for (std::size_t i = now.begin; i < now.end; ++i)
    outside(BoundsOf(mCopies[i]));
  std::sort(moved.begin(), moved.end(), [&key](const Copy& a, const Copy& b) { return key(a) < key(b); });
  std::vector<bool> paired(moved.size(), false);
  for (std::size_t i = now.begin; i < now.end; ++i) {
    const Copy& copy = mCopies[i];
    bool found = false;
    if (copy.texture == nullptr || mMadeSinceShown.count(copy.texture) == 0) {
      auto at = std::lower_bound(moved.begin(), moved.end(), copy,
                                 [&key](const Copy& a, const Copy& b) { return key(a) < key(b); });
      for (; at != moved.end() && key(*at) == key(copy) && !found; ++at) {
        const std::size_t k = static_cast<std::size_t>(at - moved.begin());
        found = !paired[k] && *at == copy;
        paired[k] = paired[k] || found;
      }
    }
    if (!found)
      bounds.push_back(BoundsOf(copy));
  }
  for (std::size_t k = 0; k < moved.size(); ++k) {
    if (!paired[k])
      bounds.push_back(BoundsOf(moved[k]));
  }
  // What the list does not draw moved with the shifted pixels too: drawn again where it lies in the
  // viewport and where its shifted pixels went, as is the strip that comes into view.
  const int dy = *shift;
  const SDL_Rect area{viewport.x, viewport.y, viewport.width, viewport.height};
  // Only its parts inside the viewport: outside it nothing moved.
  const auto overlapping = [&area, &bounds, dy](const std::vector<Copy>& copies, std::size_t from,
                                                std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
      const PixelRect box = BoundsOf(copies[i]);
      for (const int offset : {0, dy}) {
        const SDL_Rect rect{box.x, box.y + offset, box.width, box.height};
        SDL_Rect inside;
        if (SDL_IntersectRect(&rect, &area, &inside) == SDL_TRUE)
          bounds.push_back({inside.x, inside.y, inside.w, inside.h});
      }
    }
  };
  overlapping(mCopies, now.end, mCopies.size());
  overlapping(mShown, shown.end, mShown.size());
  bounds.push_back(dy > 0 ? PixelRect{viewport.x, viewport.y, viewport.width, dy}
                          : PixelRect{viewport.x, viewport.y + viewport.height + dy, viewport.width, -dy});
  return bounds;
}

void Renderer::SequenceDifferences(std::size_t now, std::size_t count, std::size_t shown,
                                   std::size_t shownCount, std::vector<PixelRect>& bounds) const {
  const auto differs = [&bounds](const Copy& copy) { bounds.push_back(BoundsOf(copy)); };
  while (now < count && shown < shownCount) {
    if (SameAsShown(now, shown)) {
      ++now;
      ++shown;
      continue;
    }
    // Copies that came or went (a tile, a line, a banner) are stepped over, so that the copies after
    // them still pair with their equals.
    std::size_t came = 0;
    std::size_t went = 0;
    for (std::size_t d = 1; d <= kLookAhead && came + went == 0; ++d) {
      if (now + d < count && SameAsShown(now + d, shown))
        came = d;
      else if (shown + d < shownCount && SameAsShown(now, shown + d))
        went = d;
    }
    if (came + went == 0)
      came = went = 1;
    for (; came > 0; --came)
      differs(mCopies[now++]);
    for (; went > 0; --went)
      differs(mShown[shown++]);
  }
  for (; now < count; ++now)
    differs(mCopies[now]);
  for (; shown < shownCount; ++shown)
    differs(mShown[shown]);
}

void Renderer::Execute(const std::vector<PixelRect>* areas) const {
  if (areas == nullptr) {
    SDL_SetRenderDrawColor(mTarget, 0, 0, 0, 255);
    SDL_RenderClear(mTarget);
    DrawCopies(nullptr, 0);
    return;
  }
  for (const PixelRect& area : *areas) {
    const SDL_Rect clip{area.x, area.y, area.width, area.height};
    SDL_RenderSetClipRect(mTarget, &clip);
    // What lies under a copy that hides the whole area is neither cleared nor drawn.
    const std::size_t first = LastCovering(area);
    if (first == mCopies.size()) {
      SDL_SetRenderDrawBlendMode(mTarget, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(mTarget, 0, 0, 0, 255);
      SDL_RenderFillRect(mTarget, &clip);
    }
    DrawCopies(&clip, first == mCopies.size() ? 0 : first);
  }
  SDL_RenderSetClipRect(mTarget, nullptr);
}

std::size_t Renderer::LastCovering(const PixelRect& area) const {
  for (std::size_t i = mCopies.size(); i-- > 0;) {
    const Copy& copy = mCopies[i];
    if (copy.blend || copy.degrees != 0 || copy.flip != SDL_FLIP_NONE)
      continue;
    if (copy.dest[0] <= static_cast<float>(area.x) && copy.dest[1] <= static_cast<float>(area.y) &&
        copy.dest[0] + copy.dest[2] >= static_cast<float>(area.x + area.width) &&
        copy.dest[1] + copy.dest[3] >= static_cast<float>(area.y + area.height))
      return i;
  }
  return mCopies.size();
}

void Renderer::DrawCopies(const SDL_Rect* area, std::size_t first) const {
  for (std::size_t i = first; i < mCopies.size(); ++i) {
    const Copy& copy = mCopies[i];
    if (area != nullptr) {
      const PixelRect box = BoundsOf(copy);
      const SDL_Rect bounds{box.x, box.y, box.width, box.height};
      if (SDL_HasIntersection(&bounds, area) == SDL_FALSE)
        continue;
    }
    const SDL_FRect dest{copy.dest[0], copy.dest[1], copy.dest[2], copy.dest[3]};
    const SDL_BlendMode blend = copy.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
    const auto [r, g, b, a] = copy.color;
    if (copy.texture == nullptr) {
      SDL_SetRenderDrawBlendMode(mTarget, blend);
      SDL_SetRenderDrawColor(mTarget, r, g, b, a);
      SDL_RenderFillRectF(mTarget, &dest);
      continue;
    }
    SDL_SetTextureColorMod(copy.texture, r, g, b);
    SDL_SetTextureAlphaMod(copy.texture, a);
    SDL_SetTextureBlendMode(copy.texture, blend);
    const SDL_Rect source{copy.source[0], copy.source[1], copy.source[2], copy.source[3]};
    // The plain copy spares the software renderer a temporary copy of the picture.
    if (copy.degrees == 0 && copy.flip == SDL_FLIP_NONE) {
      SDL_RenderCopyF(mTarget, copy.texture, &source, &dest);
      continue;
    }
    const SDL_FPoint pivot{copy.pivot[0], copy.pivot[1]};
    SDL_RenderCopyExF(mTarget, copy.texture, &source, &dest, copy.degrees, &pivot,
                      static_cast<SDL_RendererFlip>(copy.flip));
  }
}

std::optional<int> Renderer::ScrollShift() const {
  if (!mSoftware || !mScroll || !mShownScroll)
    return std::nullopt;
  const PixelRect& now = mScroll->viewport;
  const PixelRect& shown = mShownScroll->viewport;
  if (now.x != shown.x || now.y != shown.y || now.width != shown.width || now.height != shown.height)
    return std::nullopt;
  const float moved = mScroll->origin - mShownScroll->origin;
  const int dy = static_cast<int>(std::lround(moved));
  // A list that moved by part of a pixel lands its copies on other roundings: drawn as usual.
  if (dy == 0 || std::abs(moved - static_cast<float>(dy)) > 0.01f || std::abs(dy) >= mScroll->viewport.height)
    return std::nullopt;
  if (!Covers(mCopies, *mScroll) || !Covers(mShown, *mShownScroll) || TargetSurface() == nullptr)
    return std::nullopt;
  return dy;
}

bool Renderer::Covers(const std::vector<Copy>& copies, const Scroll& scroll) {
  const PixelRect& area = scroll.viewport;
  std::vector<std::pair<float, float>> spans;
  for (std::size_t i = scroll.begin; i < scroll.end; ++i) {
    const Copy& copy = copies[i];
    if (copy.blend || copy.degrees != 0 || copy.flip != SDL_FLIP_NONE ||
        copy.dest[0] > static_cast<float>(area.x) ||
        copy.dest[0] + copy.dest[2] < static_cast<float>(area.x + area.width))
      continue;
    spans.emplace_back(copy.dest[1], copy.dest[1] + copy.dest[3]);
  }
  std::sort(spans.begin(), spans.end());
  float reached = static_cast<float>(area.y);
  for (const auto& [top, bottom] : spans) {
    if (top > reached)
      break;
    reached = std::max(reached, bottom);
  }
  return reached >= static_cast<float>(area.y + area.height);
}

bool Renderer::ShiftPixels(const PixelRect& viewport, int dy) {
  SDL_Surface* surface = TargetSurface();
  if (surface == nullptr)
    return false;
  // What earlier frames drew must be in the pixels before they move.
  SDL_RenderFlush(mTarget);
  const SDL_Rect whole{0, 0, surface->w, surface->h};
  const SDL_Rect wanted{viewport.x, viewport.y, viewport.width, viewport.height};
  SDL_Rect area;
  if (SDL_IntersectRect(&whole, &wanted, &area) == SDL_FALSE || std::abs(dy) >= area.h)
    return false;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)
    return false;
  auto* pixels = static_cast<std::uint8_t*>(surface->pixels);
  const int bytes = surface->format->BytesPerPixel;
  const std::size_t rowBytes = static_cast<std::size_t>(area.w) * static_cast<std::size_t>(bytes);
  const auto row = [&](int y) {
    return pixels + static_cast<std::ptrdiff_t>(y) * surface->pitch + area.x * bytes;
  };
  // Moving down, the lowest rows are copied first, so that no row is overwritten before it is read.
  if (dy > 0) {
    for (int y = area.y + area.h - 1; y >= area.y + dy; --y)
      std::memmove(row(y), row(y - dy), rowBytes);
  } else {
    for (int y = area.y; y < area.y + area.h + dy; ++y)
      std::memmove(row(y), row(y - dy), rowBytes);
  }
  if (SDL_MUSTLOCK(surface))
    SDL_UnlockSurface(surface);
  return true;
}

SDL_Surface* Renderer::TargetSurface() const {
  if (mSurface != nullptr)
    return mSurface;
  SDL_Window* window = SDL_RenderGetWindow(mTarget);
  return window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
}

bool Renderer::SameAsShown(std::size_t now, std::size_t shown) const {
  const Copy& copy = mCopies[now];
  return copy == mShown[shown] && (copy.texture == nullptr || mMadeSinceShown.count(copy.texture) == 0);
}

PixelRect Renderer::BoundsOf(const Copy& copy) {
  float left = copy.dest[0];
  float top = copy.dest[1];
  float right = left + copy.dest[2];
  float bottom = top + copy.dest[3];
  if (copy.degrees != 0) {
    // Turned about the pivot: within the circle through the farthest corner.
    const float px = left + copy.pivot[0];
    const float py = top + copy.pivot[1];
    const float r = std::hypot(std::max(px - left, right - px), std::max(py - top, bottom - py));
    left = px - r;
    right = px + r;
    top = py - r;
    bottom = py + r;
  }
  // One pixel more on each side for what linear filtering spreads.
  const int x = static_cast<int>(std::floor(left)) - 1;
  const int y = static_cast<int>(std::floor(top)) - 1;
  return {x, y, static_cast<int>(std::ceil(right)) + 1 - x, static_cast<int>(std::ceil(bottom)) + 1 - y};
}

Renderer::Picture Renderer::Fitted(const Picture& picture, int width, int height, const PixelRect& part) {
  const bool whole = part.x == 0 && part.y == 0 && part.width == width && part.height == height;
  if (picture.held == nullptr || (whole && width == picture.width && height == picture.height))
    return picture;
  std::string key =
      std::to_string(picture.held->id) + ':' + std::to_string(width) + 'x' + std::to_string(height);
  if (!whole) {
    key += '@' + std::to_string(part.x) + ',' + std::to_string(part.y) + ',' + std::to_string(part.width) +
           'x' + std::to_string(part.height);
  }
  TextureCache& cache = whole ? mResized : mParts;
  const TextureCache::Entry* entry = cache.Find(key);
  if (entry == nullptr) {
    // A size seen for the first time may be a frame of a scale animation, which never repeats it:
    // only a size that holds for a second frame is worth a texture of its own. A part is always made,
    // since SDL's own way costs far more.
    // A picture's first size gets its copy at once, so that a picture that never changes size needs no
    // texture at its own size at all.
    const bool firstSize = !picture.held->resized && picture.held->texture == nullptr;
    if (whole && !firstSize && mSizesBefore.count(key) == 0) {
      mSizesNow.insert(std::move(key));
      return picture;
    }
    const std::uint8_t* pixels = Pixels(*picture.sprite, *picture.held);
    if (pixels == nullptr)
      return picture;
    picture.held->resized = true;
    SDL_Texture* texture =
        Resized(pixels, picture.width, picture.height, width, height, part, picture.opaque);
    if (texture == nullptr)
      return picture;
    entry = &cache.Insert(key, {texture, part.width, part.height, picture.opaque});
  }
  return {entry->texture, entry->width, entry->height, entry->opaque};
}

Renderer::Picture Renderer::PictureFor(const std::shared_ptr<const Sprite>& shared) {
  const Sprite& sprite = *shared;
  auto held = std::static_pointer_cast<SpriteTexture>(sprite.texture);
  if (!held || held->owner.lock() != mLife) {
    held = std::make_shared<SpriteTexture>();
    held->owner = mLife;
    held->id = ++mSpriteIds;
    held->sprite = shared;
    held->broken = sprite.width <= 0 || sprite.height <= 0 || Pixels(sprite, *held) == nullptr;
    if (held->broken)
      Log::Error("Sprite '" + sprite.path + "' has no pixels to draw.");
    else {
      held->opaque = IsOpaque(sprite.rgba.data(), sprite.rgba.size() / 4);
      held->plain = PlainColour(sprite.rgba);
    }
    // A failure is remembered too, so that it is reported once and not retried every frame.
    sprite.texture = held;
  }
  if (held->broken)
    return {};
  Picture picture{held->texture, sprite.width, sprite.height, held->opaque, &sprite, held.get()};
  // The software renderer mostly copies resized versions; elsewhere the texture is always the one used.
  if (!mSoftware && !held->plain)
    picture.texture = BaseTexture(picture);
  return picture;
}

SDL_Texture* Renderer::BaseTexture(const Picture& picture) {
  SpriteTexture* held = picture.held;
  if (held == nullptr || held->texture != nullptr || held->broken)
    return held != nullptr ? held->texture : picture.texture;
  const std::uint8_t* pixels = Pixels(*picture.sprite, *held);
  held->texture = pixels != nullptr ? Upload(picture.width, picture.height, pixels, picture.opaque) : nullptr;
  if (held->texture == nullptr) {
    held->broken = true;
    Log::Error("Sprite '" + picture.sprite->path + "' " +
               (pixels == nullptr ? std::string("has no pixels to draw.")
                                  : "could not be uploaded: " + std::string(SDL_GetError())));
    return nullptr;
  }
  held->textureUsed = mFrame;
  List(*held);
  return held->texture;
}

const std::uint8_t* Renderer::Pixels(const Sprite& sprite, SpriteTexture& held) {
  const std::size_t needed = static_cast<std::size_t>(std::max(sprite.width, 0)) *
                             static_cast<std::size_t>(std::max(sprite.height, 0)) * 4;
  if (sprite.rgba.size() < needed && sprite.reload)
    sprite.rgba = sprite.reload();
  if (needed == 0 || sprite.rgba.size() < needed)
    return nullptr;
  held.pixelsUsed = mFrame;
  if (sprite.reload)
    List(held);
  return sprite.rgba.data();
}

void Renderer::List(SpriteTexture& held) {
  if (held.listed)
    return;
  held.listed = true;
  mHolding.push_back(held.sprite);
}

void Renderer::LetGoOfUnused(std::uint64_t frames) {
  std::erase_if(mHolding, [this, frames](const std::weak_ptr<const Sprite>& weak) {
    const std::shared_ptr<const Sprite> sprite = weak.lock();
    if (!sprite)
      return true;
    auto held = std::static_pointer_cast<SpriteTexture>(sprite->texture);
    if (!held || held->owner.lock() != mLife || !held->listed)
      return true;
    if (held->texture != nullptr && held->textureUsed + frames <= mFrame) {
      SDL_DestroyTexture(held->texture);
      held->texture = nullptr;
    }
    if (sprite->reload && !sprite->rgba.empty() && held->pixelsUsed + frames <= mFrame)
      std::vector<std::uint8_t>().swap(sprite->rgba);
    held->listed = held->texture != nullptr || (sprite->reload && !sprite->rgba.empty());
    return !held->listed;
  });
}

SDL_Texture* Renderer::Upload(int width, int height, const std::uint8_t* rgba, bool opaque) {
  if (mFormat == SDL_PIXELFORMAT_RGBA32)
    return Create(width, height, rgba, opaque);
  const int pitch = width * 4;
  std::vector<std::uint8_t> converted(static_cast<std::size_t>(pitch) * height);
  SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGBA32, rgba, pitch, mFormat, converted.data(), pitch);
  return Create(width, height, converted.data(), opaque);
}

SDL_Texture* Renderer::Upload(int width, int height, std::vector<std::uint8_t>&& rgba, bool opaque) {
  if (mFormat != SDL_PIXELFORMAT_BGRA32)
    return Upload(width, height, rgba.data(), opaque);
  // The software renderer's usual layout differs from RGBA in the order of red and blue only: swapped
  // in place, so that a full-screen picture is not held twice while it is made.
  for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
    std::swap(rgba[i], rgba[i + 2]);
  return Create(width, height, rgba.data(), opaque);
}

SDL_Texture* Renderer::Resized(const std::uint8_t* rgba, int width, int height, int newWidth, int newHeight,
                               const PixelRect& part, bool opaque) {
  const bool bgra = mFormat == SDL_PIXELFORMAT_BGRA32;
  if (!mSoftware || (!bgra && mFormat != SDL_PIXELFORMAT_RGBA32)) {
    std::vector<std::uint8_t> resized = ResampleRgba(rgba, width, height, newWidth, newHeight, part);
    return resized.empty() ? nullptr : Upload(part.width, part.height, std::move(resized), opaque);
  }
  // The software renderer's textures are plain pixels in memory that a lock hands out as they are: the
  // picture is resized straight into them rather than held twice while it is made.
  SDL_Texture* texture = SDL_CreateTexture(mTarget, opaque ? mOpaqueFormat : mFormat,
                                           SDL_TEXTUREACCESS_STREAMING, part.width, part.height);
  if (texture == nullptr)
    return nullptr;
  mMadeSinceShown.insert(texture);
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) {
    SDL_DestroyTexture(texture);
    return nullptr;
  }
  const bool made = ResampleRgbaInto(rgba, width, height, newWidth, newHeight, part,
                                     static_cast<std::uint8_t*>(pixels), pitch, bgra, opaque);
  SDL_UnlockTexture(texture);
  if (!made) {
    SDL_DestroyTexture(texture);
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  return texture;
}

SDL_Texture* Renderer::Create(int width, int height, const std::uint8_t* pixels, bool opaque) {
  SDL_Texture* texture =
      SDL_CreateTexture(mTarget, opaque ? mOpaqueFormat : mFormat, SDL_TEXTUREACCESS_STATIC, width, height);
  if (texture == nullptr)
    return nullptr;
  mMadeSinceShown.insert(texture);
  SDL_UpdateTexture(texture, nullptr, pixels, width * 4);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  return texture;
}

Renderer::Picture Renderer::White() {
  if (mWhite == nullptr) {
    const std::uint8_t white[4] = {255, 255, 255, 255};
    mWhite = Upload(1, 1, white, true);
  }
  return {mWhite, 1, 1, true};
}

}  // namespace platform

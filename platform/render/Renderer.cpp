#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include <SDL.h>

#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraView.h"
#include "platform/render/Font.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Utf8.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiNode.h"

namespace platform {

namespace {

constexpr std::size_t kMaxTextTextures = 256;
// About 32 MiB of RGBA.
constexpr std::size_t kMaxTextPixels = 8u << 20;

Uint8 Channel(float v) {
  return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// A sprite's texture together with the renderer that made it.
struct SpriteTexture {
  SDL_Texture* texture = nullptr;
  std::weak_ptr<int> owner;
  ~SpriteTexture() {
    if (texture != nullptr && !owner.expired())
      SDL_DestroyTexture(texture);
  }
};

SDL_Texture* MakeTexture(SDL_Renderer* target, int width, int height, const std::uint8_t* rgba) {
  SDL_Texture* texture =
      SDL_CreateTexture(target, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
  if (texture == nullptr)
    return nullptr;
  SDL_UpdateTexture(texture, nullptr, rgba, width * 4);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  return texture;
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

std::string TextKey(const std::string& text, int pixelSize, const Color& color, TextAlign align) {
  char suffix[64];
  std::snprintf(suffix, sizeof suffix, "\x1f%d\x1f%02x%02x%02x%02x\x1f%d", pixelSize, Channel(color.r),
                Channel(color.g), Channel(color.b), Channel(color.a), static_cast<int>(align));
  return text + suffix;
}

}  // namespace

Renderer::Renderer(SDL_Renderer* target, std::string fontPath)
    : mTarget(target), mFontPath(std::move(fontPath)), mTexts(kMaxTextTextures, kMaxTextPixels) {}

Renderer::~Renderer() {
  mTexts.Clear();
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

void Renderer::Draw(const Scene& scene, int screenWidth, int screenHeight) {
  if (mTarget == nullptr)
    return;
  SDL_SetRenderDrawColor(mTarget, 0, 0, 0, 255);
  SDL_RenderClear(mTarget);
  DrawWorld(scene, screenWidth, screenHeight);
  const float pixelsPerUnit = static_cast<float>(screenHeight) / Canvas::kHeightUnits;
  for (const UiNode& node : UiNode::Collect(scene)) {
    if (const Image* image = node.object->GetComponent<Image>()) {
      DrawImage(node, *image, pixelsPerUnit, screenWidth, screenHeight);
    }
    if (const Text* text = node.object->GetComponent<Text>()) {
      DrawText(node, *text, pixelsPerUnit, screenWidth, screenHeight);
    }
  }
}

void Renderer::DrawWorld(const Scene& scene, int screenWidth, int screenHeight) {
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
    SDL_Texture* texture = TextureFor(*sprite->mSprite);
    if (texture == nullptr)
      continue;
    const Vec3 screen = view.WorldToScreen(object->WorldPosition());
    const Vec3 scale = object->WorldScale();
    const Vec2 size{static_cast<float>(sprite->mSprite->width) * scale.x * k,
                    static_cast<float>(sprite->mSprite->height) * scale.y * k};
    DrawQuad(texture, sprite->mSprite->width, sprite->mSprite->height,
             {screen.x, static_cast<float>(screenHeight) - screen.y}, size,
             RotationAboutZ(object->WorldRotation()), 1, sprite->mColor);
  }
}

void Renderer::DrawImage(const UiNode& node, const Image& image, float pixelsPerUnit, int screenWidth,
                         int screenHeight) {
  SDL_Texture* texture = image.mSprite ? TextureFor(*image.mSprite) : White();
  if (texture == nullptr)
    return;
  const int textureWidth = image.mSprite ? image.mSprite->width : 1;
  const int textureHeight = image.mSprite ? image.mSprite->height : 1;
  const Vec2 centre{static_cast<float>(screenWidth) * 0.5f + node.position.x * pixelsPerUnit,
                    static_cast<float>(screenHeight) * 0.5f - node.position.y * pixelsPerUnit};
  const Vec2 size{image.mSize.x * node.scale.x * pixelsPerUnit, image.mSize.y * node.scale.y * pixelsPerUnit};
  DrawQuad(texture, textureWidth, textureHeight, centre, size, node.rotation, image.mFillAmount,
           image.mColor);
}

void Renderer::DrawText(const UiNode& node, const Text& text, float pixelsPerUnit, int screenWidth,
                        int screenHeight) {
  if (text.mText.empty() || text.mColor.a <= 0 || !HasFont())
    return;
  // Rendered at the canvas size only; object scale stretches the texture, so scale tweens do not
  // fill the cache with one texture per frame.
  const int pixelSize = static_cast<int>(std::lround(text.mFontSize * pixelsPerUnit));
  if (pixelSize < 1)
    return;
  const std::string key = TextKey(text.mText, pixelSize, text.mColor, text.mAlign);
  const TextCache::Entry* entry = mTexts.Find(key);
  if (entry == nullptr) {
    const Font::Bitmap bitmap = mFont->Render(DecodeUtf8(text.mText), pixelSize, text.mAlign);
    if (bitmap.width <= 0 || bitmap.height <= 0)
      return;
    std::vector<std::uint8_t> rgba(bitmap.alpha.size() * 4);
    const Uint8 r = Channel(text.mColor.r);
    const Uint8 g = Channel(text.mColor.g);
    const Uint8 b = Channel(text.mColor.b);
    const float a = std::clamp(text.mColor.a, 0.0f, 1.0f);
    for (std::size_t i = 0; i < bitmap.alpha.size(); ++i) {
      rgba[i * 4] = r;
      rgba[i * 4 + 1] = g;
      rgba[i * 4 + 2] = b;
      rgba[i * 4 + 3] = static_cast<Uint8>(std::lround(bitmap.alpha[i] * a));
    }
    SDL_Texture* texture = MakeTexture(mTarget, bitmap.width, bitmap.height, rgba.data());
    if (texture == nullptr)
      return;
    entry = &mTexts.Insert(key, {texture, bitmap.width, bitmap.height});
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
  DrawQuad(entry->texture, entry->width, entry->height, centre, size, node.rotation, 1, Color{});
}

void Renderer::DrawQuad(SDL_Texture* texture, int textureWidth, int textureHeight, Vec2 centre, Vec2 size,
                        float degrees, float fill, const Color& color) {
  int flip = SDL_FLIP_NONE;
  if (size.x < 0) {
    size.x = -size.x;
    flip |= SDL_FLIP_HORIZONTAL;
  }
  if (size.y < 0) {
    size.y = -size.y;
    flip |= SDL_FLIP_VERTICAL;
  }
  fill = std::clamp(fill, 0.0f, 1.0f);
  const Uint8 alpha = Channel(color.a);
  if (fill <= 0 || alpha == 0 || size.x < 1e-3f || size.y < 1e-3f)
    return;
  SDL_SetTextureColorMod(texture, Channel(color.r), Channel(color.g), Channel(color.b));
  SDL_SetTextureAlphaMod(texture, alpha);
  const SDL_Rect source{0, 0,
                        std::max(1, static_cast<int>(std::lround(static_cast<float>(textureWidth) * fill))),
                        textureHeight};
  // The cut keeps the left edge where the whole picture's is, and turns about the whole picture's
  // centre, so a rotated bar empties along its own axis.
  const SDL_FRect dest{centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x * fill, size.y};
  const SDL_FPoint pivot{size.x * 0.5f, size.y * 0.5f};
  // Counter-clockwise with y up is clockwise-negative with y down.
  SDL_RenderCopyExF(mTarget, texture, &source, &dest, -static_cast<double>(degrees), &pivot,
                    static_cast<SDL_RendererFlip>(flip));
}

SDL_Texture* Renderer::TextureFor(const Sprite& sprite) {
  if (auto held = std::static_pointer_cast<SpriteTexture>(sprite.texture);
      held && held->owner.lock() == mLife) {
    return held->texture;
  }
  auto made = std::make_shared<SpriteTexture>();
  made->owner = mLife;
  const std::size_t needed =
      static_cast<std::size_t>(std::max(sprite.width, 0)) * std::max(sprite.height, 0) * 4;
  if (sprite.width <= 0 || sprite.height <= 0 || sprite.rgba.size() < needed) {
    Log::Error("Sprite '" + sprite.path + "' has no pixels to draw.");
  } else {
    made->texture = MakeTexture(mTarget, sprite.width, sprite.height, sprite.rgba.data());
    if (made->texture == nullptr) {
      Log::Error("Sprite '" + sprite.path + "' could not be uploaded: " + SDL_GetError());
    }
  }
  // A failure is remembered too, so that it is reported once and not retried every frame.
  sprite.texture = made;
  return made->texture;
}

SDL_Texture* Renderer::White() {
  if (mWhite == nullptr) {
    const std::uint8_t white[4] = {255, 255, 255, 255};
    mWhite = MakeTexture(mTarget, 1, 1, white);
  }
  return mWhite;
}

}  // namespace platform

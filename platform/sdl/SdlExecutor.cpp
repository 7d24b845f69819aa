#include "platform/sdl/SdlExecutor.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include <SDL.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/core/Log.h"
#include "platform/render/Font.h"
#include "platform/render/Resample.h"
#include "platform/render/Utf8.h"
#include "platform/sdl/DisplayBackend.h"

namespace platform {

namespace {

// Enough for what one frame draws: a cropped full-screen background under a full-screen cover, with the
// rest, must all stay, or a fading cover makes them all again every frame.
constexpr std::size_t kFrameScreens = 3;

// The one colour of every pixel, if the picture has only one.
std::optional<std::array<std::uint8_t, 4>> PlainColour(const std::uint8_t* rgba, std::size_t pixels) {
  if (pixels == 0)
    return std::nullopt;
  for (std::size_t i = 1; i < pixels; ++i) {
    if (!std::equal(rgba, rgba + 4, rgba + i * 4))
      return std::nullopt;
  }
  return std::array<std::uint8_t, 4>{rgba[0], rgba[1], rgba[2], rgba[3]};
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

// SDL's software fill blends with its colour times its alpha cut down to a whole level, where a GPU
// rounds: a translucent cover came out up to two levels darker. The channel given instead is the
// smallest whose cut-down product is the rounded one.
std::uint8_t RoundedWhenCutDown(std::uint8_t channel, std::uint8_t alpha) {
  if (alpha == 0 || alpha == 255)
    return channel;
  const unsigned rounded = (unsigned{channel} * alpha + 127) / 255;
  return static_cast<std::uint8_t>(std::min(255u, (rounded * 255 + alpha - 1) / alpha));
}

bool IsWhole(const PixelRect& part, int width, int height) {
  return part.x == 0 && part.y == 0 && part.width == width && part.height == height;
}

// Whether two layouts of four bytes a pixel keep red, green and blue in the same bytes.
bool SameChannels(Uint32 a, Uint32 b) {
  int bits = 0;
  Uint32 masks[2][4]{};
  SDL_PixelFormatEnumToMasks(a, &bits, &masks[0][0], &masks[0][1], &masks[0][2], &masks[0][3]);
  SDL_PixelFormatEnumToMasks(b, &bits, &masks[1][0], &masks[1][1], &masks[1][2], &masks[1][3]);
  return masks[0][0] == masks[1][0] && masks[0][1] == masks[1][1] && masks[0][2] == masks[1][2];
}

}  // namespace

SdlExecutor::SdlExecutor(SDL_Renderer* target, std::size_t budgetBytes)
    : mTarget(target),
      mBaseBudget(budgetBytes),
      mStore(budgetBytes, [this](TextureHandle t) { Release(t); }) {
  ReturnPicturesToTheSystem();
  SDL_RendererInfo info{};
  mSoftware = target != nullptr && SDL_GetRendererInfo(target, &info) == 0 &&
              (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  mFormat = target != nullptr ? PreferredFormat(target, mSoftware) : Uint32{SDL_PIXELFORMAT_RGBA32};
  mOpaqueFormat = mSoftware ? OpaqueFormat(target, mFormat) : mFormat;
  // The quick blend reads the alpha from each pixel's last byte.
  mQuickBlend = mSoftware && (mFormat == SDL_PIXELFORMAT_RGBA32 || mFormat == SDL_PIXELFORMAT_BGRA32) &&
                DisplayBackend::BlendsQuickly();
}

SdlExecutor::~SdlExecutor() {
  mStore.Clear();
  for (const auto& [id, texture] : mTextures)
    SDL_DestroyTexture(texture);
}

void SdlExecutor::NewFrame(double seconds, int screenWidth, int screenHeight) {
  mStore.NewFrame(seconds);
  ++mFrame;
  const std::size_t screen = static_cast<std::size_t>(std::max(screenWidth, 0)) *
                             static_cast<std::size_t>(std::max(screenHeight, 0)) * 4;
  mStore.SetBudget(std::max(mBaseBudget, kFrameScreens * screen));
  std::swap(mSizesBefore, mSizesNow);
  mSizesNow.clear();
  if (mSprites.size() > 2 * mSpritesAfterSweep + 64)
    ForgetGoneSprites();
}

void SdlExecutor::NewScene() {
  mStore.LetGoOfAllUnused();
  ForgetGoneSprites();
}

void SdlExecutor::ForgetGoneSprites() {
  std::erase_if(mSprites, [](const auto& entry) { return entry.second.sprite.expired(); });
  mSpritesAfterSweep = mSprites.size();
}

std::optional<Pictures::Look> SdlExecutor::LookOf(const std::shared_ptr<const Sprite>& shared) {
  const Sprite& sprite = *shared;
  auto [found, seen] = mSprites.try_emplace(sprite.id.Value());
  SpriteInfo& info = found->second;
  if (seen) {
    info.sprite = shared;
    const std::uint8_t* pixels = sprite.width > 0 && sprite.height > 0 ? Pixels(sprite) : nullptr;
    // A failure is remembered too, so that it is reported once and not retried every frame.
    info.broken = pixels == nullptr;
    if (info.broken) {
      Log::Error("Sprite '" + sprite.path + "' has no pixels to draw.");
    } else {
      const std::size_t count =
          static_cast<std::size_t>(sprite.width) * static_cast<std::size_t>(sprite.height);
      info.look.opaque = IsOpaque(pixels, count);
      info.look.plain = PlainColour(pixels, count);
    }
  }
  if (info.broken)
    return std::nullopt;
  return info.look;
}

TextureHandle SdlExecutor::Own(const Sprite& sprite) {
  const PictureKey key{sprite.id.Value(), PictureKey::Kind::kOwn, sprite.width, sprite.height, {}};
  if (const TextureStore::Entry* entry = mStore.Find(key))
    return entry->texture;
  SpriteInfo& info = mSprites[sprite.id.Value()];
  if (info.broken)
    return {};
  const std::uint8_t* pixels = Pixels(sprite);
  const TextureHandle texture =
      pixels != nullptr ? Upload(sprite.width, sprite.height, pixels, info.look.opaque) : TextureHandle{};
  if (!texture) {
    info.broken = true;
    Log::Error("Sprite '" + sprite.path + "' " +
               (pixels == nullptr ? std::string("has no pixels to draw.")
                                  : "could not be uploaded: " + std::string(SDL_GetError())));
    return {};
  }
  mMade.firstShowings += std::exchange(info.shown, true) ? 0 : 1;
  return mStore.Insert(key, {texture, sprite.width, sprite.height, info.look.opaque, {}}).texture;
}

std::optional<Pictures::Texture> SdlExecutor::Resized(const Sprite& sprite, int width, int height,
                                                      const PixelRect& part) {
  const bool whole = IsWhole(part, width, height);
  const PictureKey key{sprite.id.Value(), whole ? PictureKey::Kind::kResized : PictureKey::Kind::kPart, width,
                       height, whole ? PixelRect{} : part};
  SpriteInfo& info = mSprites[sprite.id.Value()];
  // Only a picture last asked for in the frame before may be changing size: one not drawn then is
  // appearing, and one already drawn in this frame at another size is a second object showing it,
  // unless it was asked at a new size in the frame before too: then one of the objects showing it (a
  // tile of a fruit that others show) is changing size.
  const bool appears = info.askedFrame + 1 != mFrame;
  info.askedFrame = mFrame;
  if (const TextureStore::Entry* entry = mStore.Find(key))
    return Texture{entry->texture, entry->width, entry->height, entry->opaque};
  const bool changing = info.newSizeFrame + 1 == mFrame;
  if (info.resized)
    info.newSizeFrame = mFrame;
  // A size seen for the first time may be a frame of a scale animation, which never repeats it: only a
  // size that holds for a second frame is worth a copy of its own. A part is always made, since SDL's
  // own way costs far more. A picture's first size, or its size where it appears again or a page shows
  // it at another size, gets its copy at once, so that a picture that never changes size needs no
  // texture at its own size at all.
  const bool firstSize =
      (!info.resized || (appears && !changing)) &&
      !mStore.Contains({sprite.id.Value(), PictureKey::Kind::kOwn, sprite.width, sprite.height, {}});
  if (whole && !firstSize && mSizesBefore.count(key) == 0) {
    mSizesNow.insert(key);
    return std::nullopt;
  }
  const std::uint8_t* pixels = Pixels(sprite);
  if (pixels == nullptr)
    return std::nullopt;
  info.resized = true;
  const TextureHandle texture =
      MakeResized(pixels, sprite.width, sprite.height, width, height, part, info.look.opaque);
  if (!texture)
    return std::nullopt;
  ++mMade.resizes;
  mMade.firstShowings += std::exchange(info.shown, true) ? 0 : 1;
  bool again = false;
  if (whole) {
    const std::array<int, 2> size{width, height};
    again = std::find(info.sizesMade.begin(), info.sizesMade.end(), size) != info.sizesMade.end();
    mMade.resizesAgain += again ? 1 : 0;
    if (!again)
      info.sizesMade.push_back(size);
  }
  const TextureStore::Entry& entry =
      mStore.Insert(key, {texture, part.width, part.height, info.look.opaque, {}, again});
  return Texture{entry.texture, entry.width, entry.height, entry.opaque};
}

std::optional<Pictures::Texture> SdlExecutor::Text(const Font& font, std::string_view text, int pixelSize,
                                                   const std::array<std::uint8_t, 3>& rgb, TextAlign align) {
  const TextKeyView key{text, pixelSize, rgb, align};
  if (const TextureStore::Entry* entry = mStore.Find(key))
    return Texture{entry->texture, entry->width, entry->height, false};
  const Font::Bitmap bitmap = font.Render(DecodeUtf8(std::string(text)), pixelSize, align);
  if (bitmap.width <= 0 || bitmap.height <= 0)
    return std::nullopt;
  std::vector<std::uint8_t> rgba(bitmap.alpha.size() * 4);
  for (std::size_t i = 0; i < bitmap.alpha.size(); ++i) {
    rgba[i * 4] = rgb[0];
    rgba[i * 4 + 1] = rgb[1];
    rgba[i * 4 + 2] = rgb[2];
    rgba[i * 4 + 3] = bitmap.alpha[i];
  }
  const TextureHandle texture = Upload(bitmap.width, bitmap.height, std::move(rgba), false);
  if (!texture)
    return std::nullopt;
  const TextureStore::Entry& entry = mStore.Insert(TextKey{std::string(text), pixelSize, rgb, align},
                                                   {texture, bitmap.width, bitmap.height, false, {}});
  return Texture{entry.texture, entry.width, entry.height, false};
}

Pictures::Texture SdlExecutor::White() {
  if (!mWhite) {
    const std::uint8_t white[4] = {255, 255, 255, 255};
    mWhite = Upload(1, 1, white, true);
  }
  return {mWhite, 1, 1, true};
}

const std::uint8_t* SdlExecutor::Pixels(const Sprite& sprite) {
  const std::size_t needed = static_cast<std::size_t>(std::max(sprite.width, 0)) *
                             static_cast<std::size_t>(std::max(sprite.height, 0)) * 4;
  if (needed == 0)
    return nullptr;
  if (!sprite.reload)
    return sprite.rgba.size() >= needed ? sprite.rgba.data() : nullptr;
  const PictureKey key{sprite.id.Value(), PictureKey::Kind::kPixels, sprite.width, sprite.height, {}};
  if (const TextureStore::Entry* kept = mStore.Find(key))
    return kept->pixels.data();
  std::vector<std::uint8_t> pixels = sprite.reload();
  SpriteInfo& info = mSprites[sprite.id.Value()];
  ++mMade.decodes;
  const bool again = std::exchange(info.decoded, true);
  mMade.decodesAgain += again ? 1 : 0;
  if (pixels.size() < needed)
    return nullptr;
  return mStore.Insert(key, {{}, sprite.width, sprite.height, false, std::move(pixels), again}).pixels.data();
}

TextureHandle SdlExecutor::Upload(int width, int height, const std::uint8_t* rgba, bool opaque) {
  if (mFormat == SDL_PIXELFORMAT_RGBA32)
    return Create(width, height, rgba, opaque);
  const int pitch = width * 4;
  std::vector<std::uint8_t> converted(static_cast<std::size_t>(pitch) * height);
  SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGBA32, rgba, pitch, mFormat, converted.data(), pitch);
  return Create(width, height, converted.data(), opaque);
}

TextureHandle SdlExecutor::Upload(int width, int height, std::vector<std::uint8_t>&& rgba, bool opaque) {
  if (mFormat != SDL_PIXELFORMAT_BGRA32)
    return Upload(width, height, rgba.data(), opaque);
  // The software renderer's usual layout differs from RGBA in the order of red and blue only: swapped
  // in place, so that a full-screen picture is not held twice while it is made.
  for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
    std::swap(rgba[i], rgba[i + 2]);
  return Create(width, height, rgba.data(), opaque);
}

TextureHandle SdlExecutor::MakeResized(const std::uint8_t* rgba, int width, int height, int newWidth,
                                       int newHeight, const PixelRect& part, bool opaque) {
  const bool bgra = mFormat == SDL_PIXELFORMAT_BGRA32;
  if (!mSoftware || (!bgra && mFormat != SDL_PIXELFORMAT_RGBA32)) {
    std::vector<std::uint8_t> resized = ResampleRgba(rgba, width, height, newWidth, newHeight, part);
    return resized.empty() ? TextureHandle{} : Upload(part.width, part.height, std::move(resized), opaque);
  }
  // The software renderer's textures are plain pixels in memory that a lock hands out as they are: the
  // picture is resized straight into them rather than held twice while it is made.
  SDL_Texture* texture = SDL_CreateTexture(mTarget, opaque ? mOpaqueFormat : mFormat,
                                           SDL_TEXTUREACCESS_STREAMING, part.width, part.height);
  if (texture == nullptr)
    return {};
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) {
    SDL_DestroyTexture(texture);
    return {};
  }
  const bool made = ResampleRgbaInto(rgba, width, height, newWidth, newHeight, part,
                                     static_cast<std::uint8_t*>(pixels), pitch, bgra, opaque);
  SDL_UnlockTexture(texture);
  if (!made) {
    SDL_DestroyTexture(texture);
    return {};
  }
  return Adopt(texture);
}

TextureHandle SdlExecutor::Create(int width, int height, const std::uint8_t* pixels, bool opaque) {
  // A streaming texture's pixels can be locked and read by the quick blend.
  const int access = mQuickBlend ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC;
  SDL_Texture* texture = SDL_CreateTexture(mTarget, opaque ? mOpaqueFormat : mFormat, access, width, height);
  if (texture == nullptr)
    return {};
  SDL_UpdateTexture(texture, nullptr, pixels, width * 4);
  return Adopt(texture);
}

TextureHandle SdlExecutor::Adopt(SDL_Texture* texture) {
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  const TextureHandle handle{++mLastHandle};
  mTextures.emplace(handle.id, texture);
  return handle;
}

SDL_Texture* SdlExecutor::TextureOf(TextureHandle handle) const {
  const auto found = mTextures.find(handle.id);
  return found != mTextures.end() ? found->second : nullptr;
}

void SdlExecutor::Release(TextureHandle handle) {
  const auto found = mTextures.find(handle.id);
  if (found == mTextures.end())
    return;
  SDL_DestroyTexture(found->second);
  mTextures.erase(found);
}

void SdlExecutor::Execute(const std::vector<DrawCommand>& commands,
                          const std::vector<DamageTracker::Area>* areas) const {
  if (areas == nullptr) {
    // Nothing under a copy that hides the whole screen shows: a page opened over another draws only
    // itself, and needs no clearing unless the screen is letterboxed.
    SDL_Rect view{};
    SDL_RenderGetViewport(mTarget, &view);
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(mTarget, &width, &height);
    const DamageTracker::Area cover = DamageTracker::Cover(commands, {0, 0, view.w, view.h});
    if (cover.clear || view.x != 0 || view.y != 0 || view.w != width || view.h != height) {
      SDL_SetRenderDrawColor(mTarget, 0, 0, 0, 255);
      SDL_RenderClear(mTarget);
    }
    DrawCopies(commands, nullptr, cover.first);
    return;
  }
  for (const DamageTracker::Area& area : *areas) {
    const SDL_Rect clip{area.rect.x, area.rect.y, area.rect.width, area.rect.height};
    SDL_RenderSetClipRect(mTarget, &clip);
    if (area.clear) {
      SDL_SetRenderDrawBlendMode(mTarget, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(mTarget, 0, 0, 0, 255);
      SDL_RenderFillRect(mTarget, &clip);
    }
    DrawCopies(commands, &area.rect, area.first);
  }
  SDL_RenderSetClipRect(mTarget, nullptr);
}

void SdlExecutor::DrawCopies(const std::vector<DrawCommand>& commands, const PixelRect* area,
                             std::size_t first) const {
  const SDL_Rect clip = area != nullptr ? SDL_Rect{area->x, area->y, area->width, area->height} : SDL_Rect{};
  for (std::size_t i = first; i < commands.size(); ++i) {
    const DrawCommand& command = commands[i];
    if (area != nullptr) {
      const PixelRect box = command.Bounds();
      const SDL_Rect bounds{box.x, box.y, box.width, box.height};
      if (SDL_HasIntersection(&bounds, &clip) == SDL_FALSE)
        continue;
    }
    const SDL_FRect dest{command.dest[0], command.dest[1], command.dest[2], command.dest[3]};
    const SDL_BlendMode blend = command.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
    const auto [r, g, b, a] = command.color;
    if (!command.texture) {
      if (mQuickBlend && command.blend && FillQuickly(dest, command.color, area))
        continue;
      SDL_SetRenderDrawBlendMode(mTarget, blend);
      if (mSoftware && command.blend)
        SDL_SetRenderDrawColor(mTarget, RoundedWhenCutDown(r, a), RoundedWhenCutDown(g, a),
                               RoundedWhenCutDown(b, a), a);
      else
        SDL_SetRenderDrawColor(mTarget, r, g, b, a);
      SDL_RenderFillRectF(mTarget, &dest);
      continue;
    }
    SDL_Texture* texture = TextureOf(command.texture);
    if (texture == nullptr)
      continue;
    SDL_SetTextureColorMod(texture, r, g, b);
    SDL_SetTextureAlphaMod(texture, a);
    SDL_SetTextureBlendMode(texture, blend);
    const SDL_Rect source{command.source[0], command.source[1], command.source[2], command.source[3]};
    // The plain copy spares the software renderer a temporary copy of the picture.
    if (command.Straight()) {
      if (!mQuickBlend || !command.blend || !BlendQuickly(texture, source, dest, command.color, area))
        SDL_RenderCopyF(mTarget, texture, &source, &dest);
      continue;
    }
    const SDL_FPoint pivot{command.pivot[0], command.pivot[1]};
    const int flip = (command.flipX ? SDL_FLIP_HORIZONTAL : 0) | (command.flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(mTarget, texture, &source, &dest, command.degrees, &pivot,
                      static_cast<SDL_RendererFlip>(flip));
  }
}

// `drawn` is `placed` cut to the area drawn (null: the viewport) and the surface, as SDL's software
// renderer cuts it, and empty when nothing shows. None when the pixels cannot be reached or keep other
// channels than the textures.
struct SdlExecutor::Landing {
  SDL_Surface* surface = nullptr;
  SDL_Rect placed{};
  SDL_Rect drawn{};
  std::uint8_t* Pixels() const {
    return static_cast<std::uint8_t*>(surface->pixels) +
           static_cast<std::ptrdiff_t>(drawn.y) * surface->pitch + static_cast<std::ptrdiff_t>(drawn.x) * 4;
  }
};

std::optional<SdlExecutor::Landing> SdlExecutor::LandingOf(const SDL_Rect& at, const PixelRect* area) const {
  SDL_Rect view{};
  SDL_Surface* surface = UnscaledTarget(view);
  if (surface == nullptr || surface->format->BytesPerPixel != 4 ||
      !SameChannels(surface->format->format, mFormat))
    return std::nullopt;
  Landing landing{surface, {view.x + at.x, view.y + at.y, at.w, at.h}, {}};
  SDL_Rect clip = view;
  if (area != nullptr) {
    const SDL_Rect inView{view.x + area->x, view.y + area->y, area->width, area->height};
    if (SDL_IntersectRect(&view, &inView, &clip) == SDL_FALSE)
      return landing;
  }
  const SDL_Rect whole{0, 0, surface->w, surface->h};
  if (SDL_IntersectRect(&clip, &whole, &clip) == SDL_TRUE)
    SDL_IntersectRect(&landing.placed, &clip, &landing.drawn);
  return landing;
}

bool SdlExecutor::BlendQuickly(SDL_Texture* texture, const SDL_Rect& source, const SDL_FRect& dest,
                               const std::array<std::uint8_t, 4>& color, const PixelRect* area) const {
  Uint32 format = 0;
  int width = 0;
  int height = 0;
  // Where SDL would draw it: the copy's place cut to whole pixels as its software renderer cuts it.
  const SDL_Rect at{static_cast<int>(dest.x), static_cast<int>(dest.y), static_cast<int>(dest.w),
                    static_cast<int>(dest.h)};
  if (SDL_QueryTexture(texture, &format, nullptr, &width, &height) != 0 || format != mFormat ||
      at.w != source.w || at.h != source.h || source.x < 0 || source.y < 0 || source.x + source.w > width ||
      source.y + source.h > height)
    return false;
  const std::optional<Landing> landing = LandingOf(at, area);
  if (!landing)
    return false;
  const SDL_Rect& drawn = landing->drawn;
  if (SDL_RectEmpty(&drawn) == SDL_TRUE)
    return true;
  // What was asked before must be in the pixels first.
  SDL_RenderFlush(mTarget);
  const SDL_Rect part{source.x + drawn.x - landing->placed.x, source.y + drawn.y - landing->placed.y, drawn.w,
                      drawn.h};
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture, &part, &pixels, &pitch) != 0)
    return false;
  SDL_Surface* surface = landing->surface;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) {
    SDL_UnlockTexture(texture);
    return false;
  }
  const auto [r, g, b, a] = color;
  DisplayBackend::Blend({landing->Pixels(), surface->pitch, static_cast<const std::uint8_t*>(pixels), pitch,
                         drawn.w, drawn.h,
                         static_cast<std::uint32_t>(r) | static_cast<std::uint32_t>(g) << 8 |
                             static_cast<std::uint32_t>(b) << 16 | static_cast<std::uint32_t>(a) << 24});
  if (SDL_MUSTLOCK(surface))
    SDL_UnlockSurface(surface);
  SDL_UnlockTexture(texture);
  return true;
}

bool SdlExecutor::FillQuickly(const SDL_FRect& dest, const std::array<std::uint8_t, 4>& color,
                              const PixelRect* area) const {
  // Cut as SDL's software renderer cuts a filled rectangle: truncated, at least a pixel each way.
  const SDL_Rect at{static_cast<int>(dest.x), static_cast<int>(dest.y), std::max(static_cast<int>(dest.w), 1),
                    std::max(static_cast<int>(dest.h), 1)};
  const std::optional<Landing> landing = LandingOf(at, area);
  if (!landing)
    return false;
  if (SDL_RectEmpty(&landing->drawn) == SDL_TRUE)
    return true;
  SDL_RenderFlush(mTarget);
  SDL_Surface* surface = landing->surface;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)
    return false;
  const auto [r, g, b, a] = color;
  // The colour's channels in the window's order, alpha above them.
  const Uint32 placed = SDL_MapRGB(surface->format, r, g, b) & 0x00FFFFFFu;
  DisplayBackend::Fill({landing->Pixels(), surface->pitch, landing->drawn.w, landing->drawn.h,
                        placed | static_cast<std::uint32_t>(a) << 24});
  if (SDL_MUSTLOCK(surface))
    SDL_UnlockSurface(surface);
  return true;
}

SDL_Surface* SdlExecutor::TargetSurface() const {
  if (!mSoftware)
    return nullptr;
  if (mSurface != nullptr)
    return mSurface;
  SDL_Window* window = SDL_RenderGetWindow(mTarget);
  return window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
}

bool SdlExecutor::CanShift() const {
  return TargetSurface() != nullptr;
}

SDL_Surface* SdlExecutor::UnscaledTarget(SDL_Rect& view) const {
  SDL_Surface* surface = TargetSurface();
  float scaleX = 1;
  float scaleY = 1;
  SDL_RenderGetScale(mTarget, &scaleX, &scaleY);
  if (surface == nullptr || scaleX != 1 || scaleY != 1)
    return nullptr;
  SDL_RenderGetViewport(mTarget, &view);
  return surface;
}

bool SdlExecutor::Shift(const DamageTracker::Shift& shift) const {
  SDL_Rect view{};
  SDL_Surface* surface = UnscaledTarget(view);
  if (surface == nullptr)
    return false;
  // What earlier frames drew must be in the pixels before they move.
  SDL_RenderFlush(mTarget);
  const SDL_Rect whole{0, 0, surface->w, surface->h};
  const SDL_Rect wanted{view.x + shift.viewport.x, view.y + shift.viewport.y, shift.viewport.width,
                        shift.viewport.height};
  SDL_Rect area;
  const int dy = shift.dy;
  if (SDL_IntersectRect(&whole, &wanted, &area) == SDL_FALSE || dy == 0 || std::abs(dy) >= area.h)
    return false;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)
    return false;
  auto* pixels = static_cast<std::uint8_t*>(surface->pixels);
  const int bytes = surface->format->BytesPerPixel;
  const std::size_t rowBytes = static_cast<std::size_t>(area.w) * static_cast<std::size_t>(bytes);
  const auto row = [&](int y) {
    return pixels + static_cast<std::ptrdiff_t>(y) * surface->pitch +
           static_cast<std::ptrdiff_t>(area.x) * bytes;
  };
  // Moving down, the lowest rows are copied first, so that no row is overwritten before it is read.
  if (dy > 0) {
    for (int y = area.y + area.h - 1; y >= area.y + dy; --y)
      std::memcpy(row(y), row(y - dy), rowBytes);
  } else {
    for (int y = area.y; y < area.y + area.h + dy; ++y)
      std::memcpy(row(y), row(y - dy), rowBytes);
  }
  if (SDL_MUSTLOCK(surface))
    SDL_UnlockSurface(surface);
  return true;
}

}  // namespace platform

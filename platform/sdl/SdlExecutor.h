#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/render/DamageTracker.h"
#include "platform/render/DrawCommand.h"
#include "platform/render/Pictures.h"
#include "platform/render/TextureStore.h"

struct SDL_FRect;
struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace platform {

// Draws a frame's copies into an SDL renderer, and makes and keeps in one TextureStore the textures they
// are drawn from, among them copies of pictures resized once to their size on screen, made on the CPU
// alike for every renderer. SDL's software renderer keeps its picture, so a frame may be drawn there only
// in the areas where it changed. It must not outlive the SDL renderer it draws into.
class SdlExecutor : public Pictures {
 public:
  // What has been made so far, for measurements.
  struct Made {
    // Sprites' pixels taken from their files, and of those the ones taken before and let go since.
    std::size_t decodes = 0;
    std::size_t decodesAgain = 0;
    // Resized copies and parts, and of those the whole copies at a size made before and let go since.
    std::size_t resizes = 0;
    std::size_t resizesAgain = 0;
    // Sprites drawn for the first time: their first texture or resized copy made.
    std::size_t firstShowings = 0;
  };

  SdlExecutor(SDL_Renderer* target, std::size_t budgetBytes);
  ~SdlExecutor() override;
  SdlExecutor(const SdlExecutor&) = delete;
  SdlExecutor& operator=(const SdlExecutor&) = delete;

  // SDL's software renderer: the target keeps its picture between frames, and copies are resized.
  bool Software() const { return mSoftware; }
  // Starts a frame at a time in seconds, for a screen of this size.
  void NewFrame(double seconds, int screenWidth, int screenHeight);
  // A new scene seldom shows what the last one drew: what the store holds goes before its textures are
  // made.
  void NewScene();
  // After the frame is listed: lets go of what it has not used for a while.
  void LetGoOfUnused() { mStore.LetGoOfUnused(); }
  // Draws the copies: all of them over black, or within the areas only, over what the target holds.
  void Execute(const std::vector<DrawCommand>& commands, const std::vector<DamageTracker::Area>* areas) const;

  // The pixels SDL's software renderer draws into when it has no window (an offscreen target); a
  // window's own are found without it.
  void SetTargetSurface(SDL_Surface* surface) { mSurface = surface; }
  // Whether the target's pixels can be shifted: the software renderer's, where they can be reached.
  bool CanShift() const;
  // Moves the target's pixels within the viewport by dy rows (down when positive), drawing first what
  // was asked before; false when they cannot be reached.
  bool Shift(const DamageTracker::Shift& shift) const;

  const TextureStore& Store() const { return mStore; }
  const Made& Counts() const { return mMade; }

  std::optional<Look> LookOf(const std::shared_ptr<const Sprite>& sprite) override;
  TextureHandle Own(const Sprite& sprite) override;
  std::optional<Texture> Resized(const Sprite& sprite, int width, int height, const PixelRect& part) override;
  std::optional<Texture> Text(const Font& font, std::string_view text, int pixelSize,
                              const std::array<std::uint8_t, 3>& rgb, TextAlign align) override;
  Texture White() override;

 private:
  // What is known of a sprite once it has been seen.
  struct SpriteInfo {
    std::weak_ptr<const Sprite> sprite;
    Look look;
    bool broken = false;
    // It has had a resized copy: a picture that changes size is drawn from its own texture while a new
    // size is first seen.
    bool resized = false;
    // The last frame that asked for a resized copy of it, and the last that asked for one at a size it
    // had no copy of, once it had had one.
    std::uint64_t askedFrame = 0;
    std::uint64_t newSizeFrame = 0;
    // For Made: whether its pixels were taken before, whether a texture of it was made, and the sizes of
    // the whole copies made.
    bool decoded = false;
    bool shown = false;
    std::vector<std::array<int, 2>> sizesMade;
  };

  // The sprite's pixels, decoded again and kept in the store when it does not keep them itself;
  // nullptr when there are none.
  const std::uint8_t* Pixels(const Sprite& sprite);
  void ForgetGoneSprites();
  // Textures of opaque pictures leave out the alpha where that copies faster.
  TextureHandle Upload(int width, int height, const std::uint8_t* rgba, bool opaque);
  // The same, free to reorder the pixels' channels in place.
  TextureHandle Upload(int width, int height, std::vector<std::uint8_t>&& rgba, bool opaque);
  // A texture of the part of the picture resized to the new size; none when it cannot be made.
  TextureHandle MakeResized(const std::uint8_t* rgba, int width, int height, int newWidth, int newHeight,
                            const PixelRect& part, bool opaque);
  // A texture from pixels already in the target's format.
  TextureHandle Create(int width, int height, const std::uint8_t* pixels, bool opaque);
  TextureHandle Adopt(SDL_Texture* texture);
  SDL_Texture* TextureOf(TextureHandle handle) const;
  void Release(TextureHandle handle);
  void DrawCopies(const std::vector<DrawCommand>& commands, const PixelRect* area, std::size_t first) const;
  // The pixels the software renderer draws into, or nullptr.
  SDL_Surface* TargetSurface() const;
  // Those pixels where the copies land at their own size (the screen is letterboxed, not scaled), with
  // the viewport the copies' places are in; nullptr otherwise.
  SDL_Surface* UnscaledTarget(SDL_Rect& view) const;
  // Where a copy placed at `at` (in the viewport, whole pixels) lands in those pixels.
  struct Landing;
  std::optional<Landing> LandingOf(const SDL_Rect& at, const PixelRect* area) const;
  // Draws a straight copy with blending at its size through the display's own blend, in `area` (null:
  // the viewport); false when it is not such a copy or the pixels cannot be reached, and SDL draws it.
  bool BlendQuickly(SDL_Texture* texture, const SDL_Rect& source, const SDL_FRect& dest,
                    const std::array<std::uint8_t, 4>& color, const PixelRect* area) const;
  // The same for a translucent filled rectangle.
  bool FillQuickly(const SDL_FRect& dest, const std::array<std::uint8_t, 4>& color,
                   const PixelRect* area) const;

  SDL_Renderer* mTarget;
  bool mSoftware = false;
  // Whether copies with blending go through the display's quicker blend, whose textures stay readable.
  bool mQuickBlend = false;
  // The pixel format that copies to the target fastest.
  std::uint32_t mFormat = 0;
  // The same without alpha, for opaque pictures, where the target has such a layout.
  std::uint32_t mOpaqueFormat = 0;
  SDL_Surface* mSurface = nullptr;
  std::size_t mBaseBudget;
  std::unordered_map<std::uint64_t, SDL_Texture*> mTextures;
  std::uint64_t mLastHandle = 0;
  TextureHandle mWhite;
  std::unordered_map<std::uint64_t, SpriteInfo> mSprites;
  std::size_t mSpritesAfterSweep = 0;
  std::uint64_t mFrame = 0;
  // Resized sizes asked for in this frame and the last one that had no copy of their own yet.
  std::unordered_set<PictureKey, PictureKey::Hash> mSizesNow;
  std::unordered_set<PictureKey, PictureKey::Hash> mSizesBefore;
  Made mMade;
  // Declared last: it releases its textures into mTextures when it goes.
  TextureStore mStore;
};

}  // namespace platform

#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/Math.h"
#include "platform/Sprite.h"
#include "platform/render/Resample.h"
#include "platform/render/TextureCache.h"

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace platform {

class Font;
class Image;
class Scene;
class Text;
struct UiNode;

// Draws a scene into an SDL renderer: the world-space sprites through the main camera first, then every
// canvas in hierarchy order (see UiNode for the order), canvas units scaled to pixels by the screen's
// height. It does not present. It must not outlive the SDL renderer it draws into.
//
// A frame is first listed as copies and then drawn, and a frame that lists exactly the copies of the
// last drawn one is not drawn again. With SDL's software renderer, which keeps its picture, only the
// area where the copies differ is drawn again, and every picture lands on whole pixels and is copied
// from a version resized once to its size on screen, because SDL resizes with a slow per-pixel path on
// every copy. A list under a ScrollView that moved by whole pixels has the pixels of its viewport shifted
// instead of drawn again, where the target's pixels can be reached.
class Renderer {
 public:
  Renderer(SDL_Renderer* target, std::string fontPath);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Clears the target and draws one frame of the scene for a screen of the given size in pixels;
  // false when the frame equals the last one drawn, which is still on the target.
  bool Draw(const Scene& scene, int screenWidth, int screenHeight);
  // The next frame is drawn even when it equals the last one (the target's picture was lost).
  void Invalidate() { mStale = true; }
  // The screen areas the last drawn frame changed, in screen pixels; none when it drew the whole screen.
  const std::optional<std::vector<PixelRect>>& DrawnAreas() const { return mDrawnAreas; }
  // The surface SDL's software renderer draws into when it has no window (an offscreen target), so that
  // a scrolled list's pixels can be shifted there; a window's own surface is found without it.
  void SetTargetSurface(SDL_Surface* surface) { mSurface = surface; }
  // Whether texts can be drawn; the font is loaded on first use, and a failure logged once.
  bool HasFont();
  const std::string& FontPath() const { return mFontPath; }

 private:
  struct SpriteTexture;
  // A texture and what the copy needs to know of it.
  struct Picture {
    // None until a sprite's own texture is needed.
    SDL_Texture* texture = nullptr;
    int width = 1;
    int height = 1;
    bool opaque = false;
    // A sprite's pixels, to resize from, and what this renderer keeps with it.
    const Sprite* sprite = nullptr;
    SpriteTexture* held = nullptr;
  };
  // One copy of a frame; without a texture a filled rectangle.
  struct Copy {
    SDL_Texture* texture = nullptr;
    std::array<int, 4> source{};
    std::array<float, 4> dest{};
    std::array<float, 2> pivot{};
    // Clockwise, as SDL turns with y down.
    double degrees = 0;
    int flip = 0;
    std::array<std::uint8_t, 4> color{};
    bool blend = true;
    bool operator==(const Copy&) const = default;
  };

  // A scrolling list of a frame: its viewport (screen pixels), its content's origin (screen y, pixels) and
  // the frame's copies that draw it, [begin, end).
  struct Scroll {
    PixelRect viewport;
    float origin = 0;
    std::size_t begin = 0;
    std::size_t end = 0;
  };

  void ListWorld(const Scene& scene, int screenWidth, int screenHeight);
  // The UI's copies, and the first scrolling list among them.
  void ListCanvas(const Scene& scene, int screenWidth, int screenHeight);
  void ListImage(const UiNode& node, const Image& image, float pixelsPerUnit, int screenWidth,
                 int screenHeight);
  void ListText(const UiNode& node, const Text& text, float pixelsPerUnit, int screenWidth, int screenHeight);
  // Centre and size in target pixels (y down); a negative size mirrors; the angle is counter-clockwise.
  void ListQuad(const Picture& sprite, Vec2 centre, Vec2 size, float degrees, float fill, const Color& color);
  // Draws the listed copies: all of them, or within the areas only, over what the target holds.
  void Execute(const std::vector<PixelRect>* areas) const;
  // Draws the copies from `first` on, within the area if there is one.
  void DrawCopies(const SDL_Rect* area, std::size_t first) const;
  // The last copy that hides all of the area, or the number of copies when none does.
  std::size_t LastCovering(const PixelRect& area) const;
  // The bounds of this frame's and the last drawn frame's copies that do not pair with an equal one in
  // the other, in order: outside them the two frames' pixels are the same. With a shift, the shown list's
  // copies count as moved by it and pair with this frame's in any order, and what else lies in the
  // viewport and the strip that comes into view are added.
  std::vector<PixelRect> Differences(std::optional<int> shift) const;
  // The same for the copies in [now, nowEnd) and the shown ones in [shown, shownEnd), paired in order.
  void SequenceDifferences(std::size_t now, std::size_t nowEnd, std::size_t shown, std::size_t shownEnd,
                           std::vector<PixelRect>& bounds) const;
  // Whether this frame's copy `now` draws exactly what the last drawn frame's copy `shown` did.
  bool SameAsShown(std::size_t now, std::size_t shown) const;
  // How far (pixels, down) the list moved since the shown frame when its viewport's pixels can be
  // shifted: by whole pixels, less than the viewport, covered by the list's opaque copies in both frames.
  std::optional<int> ScrollShift() const;
  // Whether the opaque copies in the list's range cover all of its viewport.
  static bool Covers(const std::vector<Copy>& copies, const Scroll& scroll);
  // Moves the target's pixels within the viewport by dy rows (down when positive); false when the
  // target's pixels cannot be reached.
  bool ShiftPixels(const PixelRect& viewport, int dy);
  // The pixels SDL's software renderer draws into, or nullptr.
  SDL_Surface* TargetSurface() const;
  static PixelRect BoundsOf(const Copy& copy);
  // The part of the picture resized to exactly this size, or the picture itself when it is not resized
  // (yet).
  Picture Fitted(const Picture& picture, int width, int height, const PixelRect& part);
  // The sprite as this renderer draws it; nothing when it has no pixels.
  Picture PictureFor(const std::shared_ptr<const Sprite>& sprite);
  // The sprite's pixels, read again when they were let go; nullptr when there are none.
  const std::uint8_t* Pixels(const Sprite& sprite, SpriteTexture& held);
  // Adds the sprite to those whose pixels or texture may be let go.
  void List(SpriteTexture& held);
  // Lets go of what the listed sprites have not used in the last `frames` frames: textures at their own
  // size, and the pixels of sprites that can read them again.
  void LetGoOfUnused(std::uint64_t frames);
  // The sprite's texture at its own size, uploaded on first use; nullptr when it cannot be made.
  SDL_Texture* BaseTexture(const Picture& picture);
  // Textures of opaque pictures (`opaque`) leave out the alpha where that copies faster.
  SDL_Texture* Upload(int width, int height, const std::uint8_t* rgba, bool opaque);
  // The same, free to reorder the pixels' channels in place.
  SDL_Texture* Upload(int width, int height, std::vector<std::uint8_t>&& rgba, bool opaque);
  // A texture of the part of the picture resized to the new size; nullptr when it cannot be made.
  SDL_Texture* Resized(const std::uint8_t* rgba, int width, int height, int newWidth, int newHeight,
                       const PixelRect& part, bool opaque);
  // A texture from pixels already in the renderer's format.
  SDL_Texture* Create(int width, int height, const std::uint8_t* pixels, bool opaque);
  Picture White();

  SDL_Renderer* mTarget;
  bool mSoftware = false;
  // The pixel format that copies to the target fastest.
  std::uint32_t mFormat = 0;
  // The same without alpha, for opaque pictures, where the target has such a layout.
  std::uint32_t mOpaqueFormat = 0;
  // Sprite textures hold a weak copy: once this renderer is gone they no longer free their texture,
  // which SDL frees with its renderer.
  std::shared_ptr<int> mLife = std::make_shared<int>(0);
  std::string mFontPath;
  std::unique_ptr<Font> mFont;
  bool mFontTried = false;
  SDL_Texture* mWhite = nullptr;
  TextureCache mTexts;
  TextureCache mResized;
  TextureCache mParts;
  std::array<int, 2> mScreenSize{};
  // Resized pictures asked for in this frame and the last one that had none of their own yet.
  std::unordered_set<std::string> mSizesNow;
  std::unordered_set<std::string> mSizesBefore;
  // Names sprites' resized copies in the caches.
  std::uint64_t mSpriteIds = 0;
  // A texture made since the last drawn frame may sit at the address of one that has gone: a copy of it
  // is never taken for the same as the last frame's.
  std::unordered_set<SDL_Texture*> mMadeSinceShown;
  // Counts drawn frames, for what has gone unused.
  std::uint64_t mFrame = 0;
  // Sprites whose pixels or texture could be let go.
  std::vector<std::weak_ptr<const Sprite>> mHolding;
  std::string mSceneName;
  std::vector<Copy> mCopies;
  std::vector<Copy> mShown;
  std::optional<Scroll> mScroll;
  std::optional<Scroll> mShownScroll;
  SDL_Surface* mSurface = nullptr;
  std::array<int, 2> mShownSize{};
  bool mStale = true;
  std::optional<std::vector<PixelRect>> mDrawnAreas;
};

}  // namespace platform

#pragma once

#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/DrawCommand.h"
#include "platform/render/Pictures.h"
#include "platform/render/ScrollRun.h"

namespace platform {

struct CameraView;
class Font;
class Image;
class Scene;
class SceneObject;
class ScrollView;
class Text;
struct UiNode;

// Turns a scene into the copies of one frame: the world-space sprites through the main camera first,
// then every canvas in hierarchy order (see UiNode), canvas units scaled to pixels by the screen's
// height. What lies wholly off the screen is left out; a picture of one colour becomes a filled
// rectangle.
class DrawListBuilder {
 public:
  // Every straight picture lands on whole pixels, copied from a version resized to its size on screen,
  // so that every backend shows it with the same pixels. A turned or mirrored one is stretched from its
  // own texture by the backend, unless `resizesSlowly` (SDL's software renderer resizes on every copy):
  // then it too is copied from a resized version. `font` gives the font for texts (loaded at the first
  // text), or nullptr when there is none.
  DrawListBuilder(Pictures& pictures, bool resizesSlowly, std::function<const Font*()> font);

  // The frame's copies in drawing order, for a screen of this size in pixels.
  void Build(const Scene& scene, int screenWidth, int screenHeight, std::vector<DrawCommand>& out);
  // The built frame's first scrolling list (ScrollView), if it shows one.
  const std::optional<ScrollRun>& Scrolled() const { return mScrolled; }

 private:
  // What a copy is made from: a sprite, or a texture of its own (a text, the white pixel).
  struct Source {
    const Sprite* sprite = nullptr;
    Pictures::Texture texture;
    Pictures::Look look;
    // The white pixel, which a straight copy replaces with a filled rectangle.
    bool white = false;
  };
  Source White();

  void World(const Scene& scene);
  // The run of the list's copies starts at the next copy.
  void StartList(const UiNode& node, const ScrollView& view, float pixelsPerUnit);
  void Sprites(const SceneObject& object, const CameraView& view);
  void ImageOf(const UiNode& node, const Image& image, float pixelsPerUnit);
  void TextOf(const UiNode& node, const Text& text, float pixelsPerUnit);
  // Centre and size in screen pixels (y down); a negative size mirrors; the angle is counter-clockwise.
  void Quad(const Source& source, Vec2 centre, Vec2 size, float degrees, float fill, const Color& tint);
  // The texture that shows the part of the source resized to width x height: a resized copy, or the
  // source's own texture when there is none.
  Pictures::Texture Fitted(const Source& source, int width, int height, const PixelRect& part);
  // The sprite as drawn; nothing when it has no pixels.
  std::optional<Source> SourceOf(const std::shared_ptr<const Sprite>& sprite);

  Pictures& mPictures;
  bool mResizesSlowly;
  std::function<const Font*()> mFont;
  // The pixel sizes of scaled texts in the last frame and this one, by their objects.
  std::unordered_map<const SceneObject*, int> mTextSizesBefore;
  std::unordered_map<const SceneObject*, int> mTextSizesNow;
  int mScreenWidth = 0;
  int mScreenHeight = 0;
  std::vector<DrawCommand>* mOut = nullptr;
  std::optional<ScrollRun> mScrolled;
};

}  // namespace platform

#pragma once

#include <memory>
#include <string>

#include "platform/Math.h"
#include "platform/Sprite.h"
#include "platform/render/TextCache.h"

struct SDL_Renderer;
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
class Renderer {
 public:
  Renderer(SDL_Renderer* target, std::string fontPath);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Clears the target and draws one frame of the scene for a screen of the given size in pixels.
  void Draw(const Scene& scene, int screenWidth, int screenHeight);
  // Whether texts can be drawn; the font is loaded on first use, and a failure logged once.
  bool HasFont();
  const std::string& FontPath() const { return mFontPath; }

 private:
  void DrawWorld(const Scene& scene, int screenWidth, int screenHeight);
  void DrawImage(const UiNode& node, const Image& image, float pixelsPerUnit, int screenWidth,
                 int screenHeight);
  void DrawText(const UiNode& node, const Text& text, float pixelsPerUnit, int screenWidth, int screenHeight);
  // Centre and size in target pixels (y down); a negative size mirrors; the angle is counter-clockwise.
  void DrawQuad(SDL_Texture* texture, int textureWidth, int textureHeight, Vec2 centre, Vec2 size,
                float degrees, float fill, const Color& color);
  // The sprite's texture for this renderer, uploaded on first use; nullptr when it cannot be made.
  SDL_Texture* TextureFor(const Sprite& sprite);
  SDL_Texture* White();

  SDL_Renderer* mTarget;
  // Sprite textures hold a weak copy: once this renderer is gone they no longer free their texture,
  // which SDL frees with its renderer.
  std::shared_ptr<int> mLife = std::make_shared<int>(0);
  std::string mFontPath;
  std::unique_ptr<Font> mFont;
  bool mFontTried = false;
  SDL_Texture* mWhite = nullptr;
  TextCache mTexts;
};

}  // namespace platform

#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/DamageTracker.h"
#include "platform/render/DrawCommand.h"
#include "platform/render/Resample.h"
#include "platform/sdl/SdlExecutor.h"
#include "platform/ui/DrawListBuilder.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace platform {

class Font;
class Scene;

// Draws a scene into an SDL renderer, without presenting: the scene is listed as copies
// (DrawListBuilder), compared with the frame on the target (DamageTracker) and drawn (SdlExecutor). A
// frame that lists exactly the copies of the last drawn one is not drawn again; into a target that keeps
// its picture (SDL's software renderer, the browser's WebGL) only the areas where the copies differ are,
// and where its pixels can be reached a scrolling list that moved by whole pixels has its viewport's
// pixels shifted and only what came into view or changed drawn again. It must not outlive the SDL
// renderer it draws into.
class Renderer {
 public:
  Renderer(SDL_Renderer* target, std::string fontPath);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Draws one frame of the scene for a screen of the given size in pixels at a time in seconds (the
  // engine's unscaled time: what has gone unused for a while is let go); false when the frame equals
  // the last one drawn, which is still on the target.
  bool Draw(const Scene& scene, int screenWidth, int screenHeight, double seconds);
  // The next frame is drawn whole even when it equals the last one (the target's picture was lost).
  void Invalidate() { mDamage.Forget(); }
  // The screen areas the last drawn frame changed, in screen pixels; none when it drew the whole screen.
  const std::optional<std::vector<PixelRect>>& DrawnAreas() const { return mDrawnAreas; }
  // Whether the last frame drew a picture for the first time (SdlExecutor::Made::firstShowings).
  bool ShowedNewPictures() const { return mShowedNewPictures; }
  // The pixels of an offscreen target, where a scrolled list's pixels are shifted (see SdlExecutor).
  void SetTargetSurface(SDL_Surface* surface) { mExecutor.SetTargetSurface(surface); }
  // What the textures it draws from hold, and what has been made for them so far.
  const TextureStore& Store() const { return mExecutor.Store(); }
  const SdlExecutor::Made& Made() const { return mExecutor.Counts(); }

 private:
  // The font, loaded at the first text; nullptr, with the failure logged once, when it cannot be.
  const Font* FontForTexts();

  SDL_Renderer* mTarget;
  bool mKeepsPicture;
  std::string mFontPath;
  std::unique_ptr<Font> mFont;
  bool mFontTried = false;
  SdlExecutor mExecutor;
  DrawListBuilder mBuilder;
  DamageTracker mDamage;
  std::string mSceneName;
  std::vector<DrawCommand> mCommands;
  std::optional<std::vector<PixelRect>> mDrawnAreas;
  bool mShowedNewPictures = false;
};

}  // namespace platform

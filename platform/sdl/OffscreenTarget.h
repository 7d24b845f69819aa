#pragma once

#include "platform/render/PixelImage.h"
#include "platform/render/PixelRect.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace platform {

// A drawing target in memory: an RGBA surface with SDL's software renderer. Needs no display.
class OffscreenTarget {
 public:
  OffscreenTarget(int width, int height);
  ~OffscreenTarget();
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;

  bool Ok() const { return mRenderer != nullptr; }
  int Width() const { return mWidth; }
  int Height() const { return mHeight; }
  SDL_Renderer* Sdl() const { return mRenderer; }
  // The pixels the renderer draws into.
  SDL_Surface* Surface() const { return mSurface; }
  // From now on the renderer draws into `box`, as a window of another shape shows the screen; reading
  // reads the box.
  void ShowIn(const PixelRect& box);
  // What has been drawn so far.
  PixelImage ReadPixels() const;

 private:
  int mWidth = 0;
  int mHeight = 0;
  SDL_Surface* mSurface = nullptr;
  SDL_Renderer* mRenderer = nullptr;
};

}  // namespace platform

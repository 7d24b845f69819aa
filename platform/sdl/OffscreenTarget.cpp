/*
 * Makes a surface in memory with a software renderer bound to it, and copies what was drawn out as
 * RGBA bytes. After construction the surface and renderer are either both set or both null, and
 * with null ones setting the box does nothing and reading gives an empty image.
 */
#include "platform/sdl/OffscreenTarget.h"

#include <string>

#include <SDL.h>

#include "platform/core/Log.h"

namespace platform {

OffscreenTarget::OffscreenTarget(int width, int height)
    : mWidth(width > 0 ? width : 1), mHeight(height > 0 ? height : 1) {
  mSurface = SDL_CreateRGBSurfaceWithFormat(0, mWidth, mHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  if (mSurface == nullptr) {
    Log::Error(std::string("The offscreen picture could not be made: ") + SDL_GetError());
    return;
  }
  mRenderer = SDL_CreateSoftwareRenderer(mSurface);
  if (mRenderer == nullptr) {
    Log::Error(std::string("The software renderer could not start: ") + SDL_GetError());
    // Dropping the surface keeps the pair consistent, so that Ok, which tests the renderer, speaks
    // for both.
    SDL_FreeSurface(mSurface);
    mSurface = nullptr;
  }
}

OffscreenTarget::~OffscreenTarget() {
  // The renderer draws into the surface, so it must go first.
  if (mRenderer != nullptr)
    SDL_DestroyRenderer(mRenderer);
  if (mSurface != nullptr)
    SDL_FreeSurface(mSurface);
}

void OffscreenTarget::ShowIn(const PixelRect& box) {
  const SDL_Rect rect{box.x, box.y, box.width, box.height};
  if (mRenderer != nullptr && SDL_RenderSetViewport(mRenderer, &rect) != 0)
    Log::Error(std::string("The offscreen picture's box could not be set: ") + SDL_GetError());
}

PixelImage OffscreenTarget::ReadPixels() const {
  PixelImage image;
  if (mRenderer == nullptr)
    return image;
  image.width = mWidth;
  image.height = mHeight;
  image.rgba.resize(static_cast<std::size_t>(mWidth) * mHeight * 4);
  // A null rectangle reads the current viewport, which ShowIn sets.
  if (SDL_RenderReadPixels(mRenderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), mWidth * 4) != 0) {
    Log::Error(std::string("The offscreen picture could not be read: ") + SDL_GetError());
    return PixelImage{};
  }
  return image;
}

}  // namespace platform

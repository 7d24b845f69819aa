/*
 * Opens a window, picks a hardware or software SDL renderer for it, and maps the game's logical
 * screen onto the window's pixels. SDL's logical size does the letterboxing, and SetScreenSize and
 * FollowDisplay keep it in step with the game's size. Present and ReadPixels both take the current
 * viewport and scale to turn logical coordinates into window pixels. ReadPixels has to be called
 * before Present, while the drawn frame is still in the back buffer.
 */
#include "platform/sdl/Window.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/core/Log.h"
#include "platform/sdl/DisplayBackend.h"

namespace platform {

namespace {

// Where the logical picture lies in the window: its viewport and scale, and the window's whole output.
struct Placement {
  // In logical units: it has to be multiplied by the scale to give window pixels, unlike output,
  // which is in pixels already.
  SDL_Rect view{};
  float scaleX = 1;
  float scaleY = 1;
  SDL_Rect output{};
};

Placement PlacementOf(SDL_Renderer* renderer) {
  Placement place;
  SDL_RenderGetViewport(renderer, &place.view);
  SDL_RenderGetScale(renderer, &place.scaleX, &place.scaleY);
  SDL_GetRendererOutputSize(renderer, &place.output.w, &place.output.h);
  return place;
}

}  // namespace

// The shape is built from the clamped sizes, which works because mWidth and mHeight are declared
// before mShape. It keeps the first size even when the screen size changes later.
Window::Window(const WindowOptions& options)
    : mWidth(std::max(options.width, 1)), mHeight(std::max(options.height, 1)), mShape{mWidth, mHeight} {
  const WindowPlacement place = DisplayBackend::Place(mWidth, mHeight, options.fullscreen);
  mWindow = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             place.width, place.height, place.flags);
  if (mWindow == nullptr) {
    Log::Error(std::string("The window could not be opened: ") + SDL_GetError());
    return;
  }
  // SDL reads this hint when a texture is created, so it is set before any exist.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  if (const std::string reason = DisplayBackend::SoftwareReason(); reason.empty()) {
    mRenderer = DisplayBackend::AcceleratedRenderer(mWindow);
  } else {
    // Stored as SDL's error so that the log line below gives this reason, just as it would a real
    // renderer failure.
    SDL_SetError("%s", reason.c_str());
  }
  if (mRenderer == nullptr) {
    Log::Info(std::string("No accelerated renderer (") + SDL_GetError() + "); drawing in software.");
  } else if (const std::string emulated = DisplayBackend::EmulatedGpu(mRenderer); !emulated.empty()) {
    // Such a GPU runs on the CPU and draws this game's frames slower than SDL's own software renderer,
    // which also redraws only what changed.
    Log::Info("The GPU is emulated on the CPU (" + emulated + "); drawing in software.");
    // SDL allows one renderer per window, so this one must go before the software renderer can be
    // created.
    SDL_DestroyRenderer(mRenderer);
    mRenderer = nullptr;
  }
  if (mRenderer == nullptr) {
    // Straight into the window's own pixels, not through a GPU texture each frame.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    mRenderer = SDL_CreateRenderer(mWindow, -1, SDL_RENDERER_SOFTWARE);
    mSoftware = true;
  }
  if (mRenderer == nullptr) {
    Log::Error(std::string("No renderer for the window: ") + SDL_GetError());
    // A window without a renderer is of no use; dropping it leaves both pointers null, and the
    // other methods return early or skip their SDL calls.
    SDL_DestroyWindow(mWindow);
    mWindow = nullptr;
    return;
  }
  SDL_RenderSetLogicalSize(mRenderer, mWidth, mHeight);
}

Window::~Window() {
  if (mRenderer != nullptr)
    SDL_DestroyRenderer(mRenderer);
  if (mWindow != nullptr)
    SDL_DestroyWindow(mWindow);
}

void Window::SetScreenSize(int width, int height) {
  mWidth = std::max(width, 1);
  mHeight = std::max(height, 1);
  if (mRenderer != nullptr)
    SDL_RenderSetLogicalSize(mRenderer, mWidth, mHeight);
}

std::optional<ScreenSize> Window::FollowDisplay() {
  if (mWindow == nullptr)
    return std::nullopt;
  // The current size lets the backend report just changes, while mShape gives it the original
  // proportions to keep.
  const std::optional<ScreenSize> size = DisplayBackend::Follow(mWindow, {mWidth, mHeight}, mShape);
  if (size)
    SetScreenSize(size->width, size->height);
  return size;
}

void Window::Present(const std::vector<PixelRect>* changed, bool newPictures) {
  if (mRenderer == nullptr)
    return;
  const Placement place = PlacementOf(mRenderer);
  if (changed == nullptr) {
    // The full output includes the letterbox bars, which lie outside the game's viewport.
    const std::vector<SDL_Rect> whole{place.output};
    DisplayBackend::Present(mWindow, mRenderer, &whole, newPictures);
    return;
  }
  const SDL_Rect& view = place.view;
  const float scaleX = place.scaleX;
  const float scaleY = place.scaleY;
  std::vector<SDL_Rect> areas;
  for (const PixelRect& rect : *changed) {
    // Outward by a pixel: a scaled copy's filter reaches its neighbours.
    const int left = static_cast<int>(std::floor((view.x + rect.x) * scaleX)) - 1;
    const int top = static_cast<int>(std::floor((view.y + rect.y) * scaleY)) - 1;
    const int right = static_cast<int>(std::ceil((view.x + rect.x + rect.width) * scaleX)) + 1;
    const int bottom = static_cast<int>(std::ceil((view.y + rect.y + rect.height) * scaleY)) + 1;
    // With view.y 20, rect.y 10, height 5 and scale 1.5, top is 45 - 1 = 44 and bottom is 53 + 1 =
    // 54, so the area is 10 pixels high.
    const SDL_Rect area{left, top, right - left, bottom - top};
    SDL_Rect clipped;
    // The extra pixel can reach past the window's edge, so areas are cut to the output and those
    // wholly outside are left out. The list may end up empty and is still passed on.
    if (SDL_IntersectRect(&area, &place.output, &clipped) == SDL_TRUE)
      areas.push_back(clipped);
  }
  DisplayBackend::Present(mWindow, mRenderer, &areas, newPictures);
}

PixelImage Window::ReadPixels() const {
  PixelImage image;
  if (mRenderer == nullptr)
    return image;
  // The letterboxed area in window pixels, found while the logical size is set.
  const Placement place = PlacementOf(mRenderer);
  const SDL_Rect& view = place.view;
  const SDL_Rect area{static_cast<int>(std::lround(view.x * place.scaleX)),
                      static_cast<int>(std::lround(view.y * place.scaleY)),
                      static_cast<int>(std::lround(view.w * place.scaleX)),
                      static_cast<int>(std::lround(view.h * place.scaleY))};
  SDL_Rect clipped;
  if (SDL_IntersectRect(&area, &place.output, &clipped) == SDL_FALSE)
    return image;
  // Reading in window pixels needs the plain viewport; the picture drawn so far is not touched.
  SDL_RenderSetLogicalSize(mRenderer, 0, 0);
  SDL_RenderSetViewport(mRenderer, nullptr);
  SDL_RenderSetScale(mRenderer, 1, 1);
  image.width = clipped.w;
  image.height = clipped.h;
  // Four bytes per pixel with no padding between rows, matching the pitch given to the read. The
  // cast comes first so that the product is computed in size_t.
  image.rgba.resize(static_cast<std::size_t>(clipped.w) * clipped.h * 4);
  const int status =
      SDL_RenderReadPixels(mRenderer, &clipped, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), clipped.w * 4);
  // Restored before the status is checked, so a failed read does not leave the renderer without
  // its letterbox.
  SDL_RenderSetLogicalSize(mRenderer, mWidth, mHeight);
  if (status != 0) {
    Log::Error(std::string("The window's picture could not be read: ") + SDL_GetError());
    return PixelImage{};
  }
  return image;
}

}  // namespace platform

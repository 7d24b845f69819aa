#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/PixelImage.h"
#include "platform/render/PixelRect.h"
#include "platform/sdl/DisplayBackend.h"

struct SDL_Renderer;
struct SDL_Window;

namespace platform {

struct WindowOptions {
  std::string title = "fruitlink";
  // The game's first screen in pixels: the window opens at this size, and its shape stays the game's.
  int width = 540;
  int height = 960;
  bool fullscreen = false;
};

// A resizable window with an SDL renderer, accelerated where possible and SDL's software renderer
// otherwise. The game's screen is the window's pixels letterboxed to the first screen's shape (see
// FollowDisplay), so that nothing is scaled on its way to the window. A failure is logged and leaves
// Ok() false.
class Window {
 public:
  explicit Window(const WindowOptions& options);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  bool Ok() const { return mRenderer != nullptr; }
  SDL_Renderer* Sdl() const { return mRenderer; }
  bool IsSoftware() const { return mSoftware; }
  // Changes the game's screen size that the window letterboxes.
  void SetScreenSize(int width, int height);
  // Takes the game's screen size the window now asks for (after a resize, a change to full screen, the
  // browser's canvas after a rotation) and returns it; nothing when it stays.
  std::optional<ScreenSize> FollowDisplay();
  // Shows the frame drawn; `changed` (screen pixels) holds what differs from the frame shown before, or
  // is null when all may differ; `newPictures` as for DisplayBackend::Present.
  void Present(const std::vector<PixelRect>* changed, bool newPictures);
  // The game's area of the frame being drawn (before Present), at its size in window pixels.
  PixelImage ReadPixels() const;

 private:
  SDL_Window* mWindow = nullptr;
  SDL_Renderer* mRenderer = nullptr;
  bool mSoftware = false;
  int mWidth = 0;
  int mHeight = 0;
  // The shape the game laid its canvas out for.
  ScreenSize mShape;
};

}  // namespace platform

#include "platform/render/Window.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <string_view>

#include <SDL.h>

#include "platform/Log.h"

namespace platform {

namespace {

// On Linux every GPU shows up under /dev/dri; elsewhere there is no such cheap test.
bool HasGpuDevice() {
#ifdef __linux__
  std::error_code error;
  return std::filesystem::exists("/dev/dri", error);
#else
  return true;
#endif
}

// The GL renderer's name when it is one of Mesa's CPU rasterisers; empty otherwise.
std::string EmulatedGpu(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::string_view(info.name).rfind("opengl", 0) != 0)
    return "";
  using GetString = const unsigned char* (*)(unsigned int);
  constexpr unsigned int kGlRenderer = 0x1F01;
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = getString != nullptr ? getString(kGlRenderer) : nullptr;
  if (name == nullptr)
    return "";
  const std::string text(reinterpret_cast<const char*>(name));
  for (const char* cpu : {"llvmpipe", "softpipe", "swrast"}) {
    if (text.find(cpu) != std::string::npos)
      return text;
  }
  return "";
}

}  // namespace

Window::Window(const WindowOptions& options)
    : mWidth(std::max(options.width, 1)), mHeight(std::max(options.height, 1)) {
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen)
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  mWindow = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, mWidth,
                             mHeight, flags);
  if (mWindow == nullptr) {
    Log::Error(std::string("The window could not be opened: ") + SDL_GetError());
    return;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  if (HasGpuDevice()) {
    mRenderer = SDL_CreateRenderer(mWindow, -1, SDL_RENDERER_ACCELERATED);
  } else {
    // Without one Mesa could only emulate a GPU on the CPU, after loading its compiler.
    SDL_SetError("no GPU device");
  }
  if (mRenderer == nullptr) {
    Log::Info(std::string("No accelerated renderer (") + SDL_GetError() + "); drawing in software.");
  } else if (const std::string emulated = EmulatedGpu(mRenderer); !emulated.empty()) {
    // Such a GPU runs on the CPU and draws this game's frames slower than SDL's own software renderer,
    // which also redraws only what changed.
    Log::Info("The GPU is emulated on the CPU (" + emulated + "); drawing in software.");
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

void Window::Present() {
  if (mRenderer != nullptr)
    SDL_RenderPresent(mRenderer);
}

PixelImage Window::ReadPixels() const {
  PixelImage image;
  if (mRenderer == nullptr)
    return image;
  // The letterboxed area in window pixels, found while the logical size is set.
  SDL_Rect view;
  SDL_RenderGetViewport(mRenderer, &view);
  float scaleX = 1;
  float scaleY = 1;
  SDL_RenderGetScale(mRenderer, &scaleX, &scaleY);
  int outputW = 0;
  int outputH = 0;
  SDL_GetRendererOutputSize(mRenderer, &outputW, &outputH);
  SDL_Rect area{
      static_cast<int>(std::lround(view.x * scaleX)), static_cast<int>(std::lround(view.y * scaleY)),
      static_cast<int>(std::lround(view.w * scaleX)), static_cast<int>(std::lround(view.h * scaleY))};
  const SDL_Rect output{0, 0, outputW, outputH};
  SDL_Rect clipped;
  if (SDL_IntersectRect(&area, &output, &clipped) == SDL_FALSE)
    return image;
  // Reading in window pixels needs the plain viewport; the picture drawn so far is not touched.
  SDL_RenderSetLogicalSize(mRenderer, 0, 0);
  SDL_RenderSetViewport(mRenderer, nullptr);
  SDL_RenderSetScale(mRenderer, 1, 1);
  image.width = clipped.w;
  image.height = clipped.h;
  image.rgba.resize(static_cast<std::size_t>(clipped.w) * clipped.h * 4);
  const int status =
      SDL_RenderReadPixels(mRenderer, &clipped, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), clipped.w * 4);
  SDL_RenderSetLogicalSize(mRenderer, mWidth, mHeight);
  if (status != 0) {
    Log::Error(std::string("The window's picture could not be read: ") + SDL_GetError());
    return PixelImage{};
  }
  return image;
}

}  // namespace platform

#include "platform/sdl/DisplayBackend.h"

#include <filesystem>
#include <string_view>

#include <SDL.h>

#include "platform/sdl/ScreenFit.h"

namespace platform {

WindowPlacement DisplayBackend::Place(int gameWidth, int gameHeight, bool fullscreen) {
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (fullscreen)
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  return {gameWidth, gameHeight, flags};
}

// On Linux every GPU shows up under /dev/dri; elsewhere there is no such cheap test. Without one Mesa
// could only emulate a GPU on the CPU, after loading its compiler.
std::string DisplayBackend::SoftwareReason() {
#ifdef __linux__
  std::error_code error;
  return std::filesystem::exists("/dev/dri", error) ? "" : "no GPU device";
#else
  return "";
#endif
}

SDL_Renderer* DisplayBackend::AcceleratedRenderer(SDL_Window* window) {
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
}

// A window's back buffer holds nothing certain after a swap.
bool DisplayBackend::KeepsPicture(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

std::string DisplayBackend::EmulatedGpu(SDL_Renderer* renderer) {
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

// SDL's own blits use the processor's vector instructions here already.
bool DisplayBackend::BlendsQuickly() {
  return false;
}

void DisplayBackend::Blend(const BlendJob&) {}

void DisplayBackend::Fill(const FillJob&) {}

std::optional<ScreenSize> DisplayBackend::Follow(SDL_Window* window, ScreenSize current, ScreenSize shape) {
  int width = 0;
  int height = 0;
  SDL_GetWindowSizeInPixels(window, &width, &height);
  // A minimised window may report no pixels: the game keeps its screen.
  if (width <= 0 || height <= 0)
    return std::nullopt;
  const ScreenSize wanted = LargestOfShape({width, height}, shape);
  if (wanted == current)
    return std::nullopt;
  return wanted;
}

double DisplayBackend::DrawnShare() {
  return 1;
}

std::size_t DisplayBackend::TextureBudget() {
  return std::size_t{64} << 20;
}

// SDL's software renderer draws into the window's surface, all of which its presentation sends to the
// screen; only the changed areas need to go. A GPU shows its whole back buffer.
void DisplayBackend::Present(SDL_Window* window, SDL_Renderer* renderer, const std::vector<SDL_Rect>* changed,
                             bool /*newPictures*/) {
  if (changed == nullptr || !KeepsPicture(renderer)) {
    SDL_RenderPresent(renderer);
    return;
  }
  SDL_RenderFlush(renderer);
  if (!changed->empty() &&
      SDL_UpdateWindowSurfaceRects(window, changed->data(), static_cast<int>(changed->size())) != 0)
    SDL_RenderPresent(renderer);
}

}  // namespace platform

#include "platform/render/DisplayBackend.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include <SDL.h>

namespace platform {

namespace {

constexpr const char* kCanvas = "#canvas";
// The portrait shape a landscape canvas shows, letterboxed: the game's own default screen.
constexpr int kPortraitWidth = 9;
constexpr int kPortraitHeight = 16;

// The canvas's size in device pixels.
ScreenSize CanvasPixels() {
  double cssWidth = 0;
  double cssHeight = 0;
  emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
  const double ratio = emscripten_get_device_pixel_ratio();
  return {std::max(1, static_cast<int>(std::lround(cssWidth * ratio))),
          std::max(1, static_cast<int>(std::lround(cssHeight * ratio)))};
}

ScreenSize PortraitFit(ScreenSize pixels) {
  if (pixels.height >= pixels.width)
    return pixels;
  return {std::max(1, pixels.height * kPortraitWidth / kPortraitHeight), pixels.height};
}

// The unmasked name of the renderer behind the browser's WebGL when it is a CPU rasteriser, "none"
// without WebGL, else empty; the caller frees the text.
// clang-format off
EM_JS(char*, CpuWebGlName, (), {
  var name = 'none';
  try {
    var canvas = document.createElement('canvas');
    var gl = canvas.getContext('webgl');
    if (gl) {
      var info = gl.getExtension('WEBGL_debug_renderer_info');
      var renderer = info ? String(gl.getParameter(info.UNMASKED_RENDERER_WEBGL)) : "";
      var lower = renderer.toLowerCase();
      var cpu = ["swiftshader", "llvmpipe", "softpipe", "software"].some(function(word) {
        return lower.indexOf(word) >= 0;
      });
      name = cpu ? renderer : "";
      var lose = gl.getExtension('WEBGL_lose_context');
      if (lose)
        lose.loseContext();
    }
  } catch (error) {
    name = 'none';
  }
  var length = lengthBytesUTF8(name) + 1;
  var text = _malloc(length);
  stringToUTF8(name, text, length);
  return text;
});
// clang-format on

}  // namespace

// Not resizable for SDL: its own resize handling would set the canvas back to its CSS size; Follow
// keeps it at device pixels instead. Without the high-DPI flag SDL's software renderer fills the
// whole canvas.
WindowPlacement DisplayBackend::Place(int, int, bool) {
  const ScreenSize pixels = CanvasPixels();
  return {pixels.width, pixels.height, 0};
}

std::string DisplayBackend::SoftwareReason() {
  const std::unique_ptr<char, void (*)(void*)> name(CpuWebGlName(), std::free);
  const std::string text(name.get());
  if (text == "none")
    return "no WebGL";
  if (!text.empty())
    return "the browser's WebGL runs on the CPU (" + text + ")";
  return "";
}

std::string DisplayBackend::EmulatedGpu(SDL_Renderer*) {
  return "";
}

std::optional<ScreenSize> DisplayBackend::Follow(SDL_Window* window, ScreenSize current) {
  const ScreenSize pixels = CanvasPixels();
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window, &width, &height);
  if (width != pixels.width || height != pixels.height)
    SDL_SetWindowSize(window, pixels.width, pixels.height);
  const ScreenSize wanted = PortraitFit(pixels);
  if (wanted == current)
    return std::nullopt;
  return wanted;
}

}  // namespace platform

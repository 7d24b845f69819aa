#include "platform/sdl/DisplayBackend.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <SDL.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/DrawScale.h"
#include "platform/sdl/ScreenFit.h"
#include "platform/web/KeptDrawShare.h"
#include "platform/web/SimdBlend.h"

namespace platform {

namespace {

// The portrait shape a landscape canvas shows, letterboxed: the game's own default screen.
constexpr int kPortraitWidth = 9;
constexpr int kPortraitHeight = 16;

// The log line of a change of the drawn share, ending in `when`.
void LogShare(const DrawScale& share, const std::string& when) {
  Log::Info("The game draws " + std::to_string(std::lround(share.Scale() * 100)) +
            " % of the canvas's pixels along each side" + when + ".");
}

// Why the page draws in software (no WebGL, or WebGL on the CPU), or empty: asked once, since each
// question makes a WebGL context.
const std::string& SoftwareReasonOnce();

// The share a visit starts from: the one the last visit ended with. A first visit drawing in software
// starts low and rises while it keeps time: such a phone is often slow, and finding that out in play
// costs a run of late frames and a remade picture at each level.
DrawScale StartingShare() {
  DrawScale kept;
  const std::string saved = web::KeptDrawShare::Read();
  if (saved.empty()) {
    if (!SoftwareReasonOnce().empty()) {
      kept.StartLow(emscripten_get_device_pixel_ratio());
      LogShare(kept, " to start with, drawing in software");
    }
    return kept;
  }
  if (!kept.Restore(saved))
    Log::Error("The kept drawn share '" + saved + "' is not one the game draws at; it draws every pixel.");
  else if (kept.Scale() < 1)
    LogShare(kept, ", as at the end of the last visit");
  return kept;
}

// The share of the canvas's device pixels drawn, lowered while the game's steps come late.
DrawScale& Share() {
  static DrawScale share = StartingShare();
  return share;
}

// What the frame presented since the last step changed.
DrawScale::Frame& LastFrame() {
  static DrawScale::Frame frame = DrawScale::Frame::kNothing;
  return frame;
}

// The canvas's size in CSS pixels. Measuring the box makes the browser lay the page out, which a slow
// phone feels once a step: it is measured again only after the box has changed size, where the browser
// can say so.
// clang-format off
EM_JS(void, CanvasCssSize, (double* width, double* height), {
  var canvas = Module['canvas'];
  var box = Module['fruitlinkBox'];
  if (!box || box.canvas !== canvas) {
    var watched = typeof ResizeObserver !== 'undefined';
    box = Module['fruitlinkBox'] = {canvas: canvas, stale: true, watched: watched};
    if (box.watched)
      new ResizeObserver(function() { box.stale = true; }).observe(canvas);
  }
  if (box.stale || !box.watched) {
    var rect = canvas.getBoundingClientRect();
    box.width = rect.width;
    box.height = rect.height;
    box.stale = false;
  }
  HEAPF64[width >> 3] = box.width;
  HEAPF64[height >> 3] = box.height;
});
// clang-format on

// The canvas's size in the pixels drawn: device pixels at the drawn share.
ScreenSize CanvasPixels() {
  double cssWidth = 0;
  double cssHeight = 0;
  CanvasCssSize(&cssWidth, &cssHeight);
  const double ratio = emscripten_get_device_pixel_ratio() * Share().Scale();
  return {std::max(1, static_cast<int>(std::lround(cssWidth * ratio))),
          std::max(1, static_cast<int>(std::lround(cssHeight * ratio)))};
}

// Called once a step: the time since the last call is the step's gap.
void CountStep() {
  static double lastMs = 0;
  const double nowMs = emscripten_get_now();
  const double gap = lastMs > 0 ? (nowMs - lastMs) / 1000 : 0;
  lastMs = nowMs;
  const int rate = Engine::HasCurrent() ? Engine::Current().GetClock().targetFrameRate : 60;
  const DrawScale::Frame frame = std::exchange(LastFrame(), DrawScale::Frame::kNothing);
  if (Share().Step(gap, frame, rate)) {
    LogShare(Share(), " from now on");
    web::KeptDrawShare::Write(Share().Saved());
  }
}

// A frame that changed half of the window or more, or all of it (`changed` null), counts as changing most.
DrawScale::Frame FrameOf(SDL_Window* window, const std::vector<SDL_Rect>* changed) {
  if (changed == nullptr)
    return DrawScale::Frame::kMost;
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window, &width, &height);
  double area = 0;
  for (const SDL_Rect& rect : *changed)
    area += static_cast<double>(rect.w) * rect.h;
  return 2 * area >= static_cast<double>(width) * height ? DrawScale::Frame::kMost : DrawScale::Frame::kPart;
}

bool IsSoftware(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

ScreenSize PortraitFit(ScreenSize pixels) {
  if (pixels.height >= pixels.width)
    return pixels;
  return {std::max(1, pixels.height * kPortraitWidth / kPortraitHeight), pixels.height};
}

// The game lays its canvas out once, for its first screen's shape, and maps touches by it: later screens
// keep that shape, so a turned or resized page shows the same game in a box of that shape.
std::optional<ScreenSize>& GameShape() {
  static std::optional<ScreenSize> shape;
  return shape;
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
// Puts the area of the window's pixels (SDL's layout: red in the lowest byte, the fourth byte made
// opaque) into the canvas, read where they lie in memory; the rest of the canvas keeps the frame shown
// before.
EM_JS(void, PutCanvasArea, (const void* pixels, int pitch, int height, int x, int y, int w, int h), {
  var canvas = Module['canvas'];
  var state = Module['fruitlinkPresent'] || (Module['fruitlinkPresent'] = {});
  if (state.canvas !== canvas) {
    state.canvas = canvas;
    state.ctx = canvas.getContext('2d');
  }
  // The view goes stale when memory grows or SDL makes a new surface.
  if (state.buffer !== HEAPU8.buffer || state.pixels !== pixels || state.pitch !== pitch || state.height !== height) {
    state.buffer = HEAPU8.buffer;
    state.pixels = pixels;
    state.pitch = pitch;
    state.height = height;
    state.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, pitch * height), pitch >> 2, height);
  }
  state.ctx.putImageData(state.image, 0, 0, x, y, w, h);
});
// Makes the canvas's WebGL context before SDL asks for one, which then gets this one: a context that
// keeps its drawing buffer between frames, which SDL's does not, so that a frame redraws only what
// changed. Without it SDL makes its own (WebGlKeepsPicture tells).
EM_JS(void, MakeKeepingWebGl, (), {
  try {
    Module['canvas'].getContext('webgl', {alpha: false, depth: false, stencil: false, antialias: false,
                                          preserveDrawingBuffer: true});
  } catch (error) {
    console.warn('No WebGL context that keeps its picture: ' + error);
  }
});
// Whether the canvas's WebGL context keeps its drawing buffer between frames.
EM_JS(int, WebGlKeepsPicture, (), {
  var gl = Module['canvas'].getContext('webgl');
  return gl && gl.getContextAttributes().preserveDrawingBuffer ? 1 : 0;
});
// The page keeps the canvas's box in its present shape from now on: its CSS size, so that a box that
// fills the page keeps filling it exactly.
EM_JS(void, KeepCanvasShape, (), {
  var box = Module['canvas'].getBoundingClientRect();
  var root = document.documentElement;
  root.style.setProperty('--game-aspect', String(box.width / box.height));
  root.classList.add('shaped');
});
// A move of the mouse to the point of the canvas (CSS pixels from its top-left), as the browser would
// send it, so that SDL's own listener places it again.
EM_JS(void, MouseMovedTo, (double x, double y), {
  var canvas = Module['canvas'];
  var box = canvas.getBoundingClientRect();
  canvas.dispatchEvent(new MouseEvent('mousemove', {clientX: box.left + x, clientY: box.top + y, bubbles: true}));
});
// clang-format on

// SDL holds the mouse in the window's pixels, whose unit changes with the canvas's pixel count: the mouse
// events queued before the change are moved to the new unit, and so is the place SDL keeps, which a press
// without a move after the change would otherwise be made at.
void MoveMouseToNewPixels(SDL_Window* window, ScreenSize before, ScreenSize after) {
  const double sx = static_cast<double>(after.width) / before.width;
  const double sy = static_cast<double>(after.height) / before.height;
  const auto scaled = [](Sint32 value, double by) { return static_cast<Sint32>(std::lround(value * by)); };
  std::vector<SDL_Event> queued(static_cast<std::size_t>(
      std::max(0, SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT))));
  const int taken = SDL_PeepEvents(queued.data(), static_cast<int>(queued.size()), SDL_GETEVENT,
                                   SDL_FIRSTEVENT, SDL_LASTEVENT);
  for (int k = 0; k < taken; ++k) {
    SDL_Event& event = queued[static_cast<std::size_t>(k)];
    if (event.type == SDL_MOUSEMOTION) {
      event.motion.x = scaled(event.motion.x, sx);
      event.motion.y = scaled(event.motion.y, sy);
      event.motion.xrel = scaled(event.motion.xrel, sx);
      event.motion.yrel = scaled(event.motion.yrel, sy);
    } else if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) {
      event.button.x = scaled(event.button.x, sx);
      event.button.y = scaled(event.button.y, sy);
    }
  }
  if (taken > 0 && SDL_PeepEvents(queued.data(), taken, SDL_ADDEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != taken)
    Log::Error(std::string("Some input was lost while the canvas changed its pixels: ") + SDL_GetError());
  if (SDL_GetMouseFocus() != window)
    return;
  int x = 0;
  int y = 0;
  SDL_GetMouseState(&x, &y);
  double cssWidth = 0;
  double cssHeight = 0;
  CanvasCssSize(&cssWidth, &cssHeight);
  MouseMovedTo((x + 0.5) * cssWidth / before.width, (y + 0.5) * cssHeight / before.height);
}

// The canvas reads the fourth byte as alpha, which SDL leaves unset in a surface without one.
void MakeOpaque(const SDL_Surface& surface, const SDL_Rect& area) {
  if (web::SimdBlend::Available()) {
    web::SimdBlend::Opaque(static_cast<std::uint8_t*>(surface.pixels) +
                               static_cast<std::ptrdiff_t>(area.y) * surface.pitch +
                               static_cast<std::ptrdiff_t>(area.x) * 4,
                           surface.pitch, area.w, area.h);
    return;
  }
  for (int row = area.y; row < area.y + area.h; ++row) {
    auto* pixel = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface.pixels) +
                                                   static_cast<std::ptrdiff_t>(row) * surface.pitch) +
                  area.x;
    for (int i = 0; i < area.w; ++i)
      pixel[i] |= 0xff000000u;
  }
}

const std::string& SoftwareReasonOnce() {
  static const std::string reason = [] {
    const std::unique_ptr<char, void (*)(void*)> name(CpuWebGlName(), std::free);
    const std::string text(name.get());
    if (text == "none")
      return std::string("no WebGL");
    if (!text.empty())
      return "the browser's WebGL runs on the CPU (" + text + ")";
    return std::string();
  }();
  return reason;
}

}  // namespace

// Not resizable for SDL: its own resize handling would set the canvas back to its CSS size; Follow
// keeps it at device pixels instead. Without the high-DPI flag SDL's software renderer fills the
// whole canvas.
WindowPlacement DisplayBackend::Place(int, int, bool) {
  const ScreenSize pixels = CanvasPixels();
  return {pixels.width, pixels.height, 0};
}

std::string DisplayBackend::SoftwareReason() {
  return SoftwareReasonOnce();
}

SDL_Renderer* DisplayBackend::AcceleratedRenderer(SDL_Window* window) {
  MakeKeepingWebGl();
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (renderer != nullptr && WebGlKeepsPicture() == 0)
    Log::Info("The canvas's WebGL does not keep its picture: every frame is drawn whole.");
  if (renderer != nullptr && Share().DrawnByGpu()) {
    LogShare(Share(), ", the fewest where the GPU draws");
    web::KeptDrawShare::Write(Share().Saved());
  }
  return renderer;
}

bool DisplayBackend::KeepsPicture(SDL_Renderer* renderer) {
  return IsSoftware(renderer) || WebGlKeepsPicture() != 0;
}

std::string DisplayBackend::EmulatedGpu(SDL_Renderer*) {
  return "";
}

double DisplayBackend::DrawnShare() {
  return Share().Scale();
}

// The page's first shape governs, not the one the game was started with.
std::optional<ScreenSize> DisplayBackend::Follow(SDL_Window* window, ScreenSize current, ScreenSize) {
  CountStep();
  const ScreenSize pixels = CanvasPixels();
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window, &width, &height);
  if (width != pixels.width || height != pixels.height) {
    SDL_SetWindowSize(window, pixels.width, pixels.height);
    if (width > 0 && height > 0)
      MoveMouseToNewPixels(window, {width, height}, pixels);
  }
  if (!GameShape()) {
    GameShape() = PortraitFit(pixels);
    KeepCanvasShape();
  }
  const ScreenSize wanted = LargestOfShape(pixels, *GameShape());
  if (wanted == current)
    return std::nullopt;
  return wanted;
}

bool DisplayBackend::BlendsQuickly() {
  return web::SimdBlend::Available();
}

void DisplayBackend::Blend(const BlendJob& job) {
  web::SimdBlend::Blend(job);
}

void DisplayBackend::Fill(const FillJob& job) {
  web::SimdBlend::Fill(job);
}

std::size_t DisplayBackend::TextureBudget() {
  return std::size_t{48} << 20;
}

// SDL's own presentation copies the whole surface into the canvas on every frame; at a phone's
// resolution that costs more than drawing what changed.
void DisplayBackend::Present(SDL_Window* window, SDL_Renderer* renderer, const std::vector<SDL_Rect>* changed,
                             bool newPictures) {
  LastFrame() = newPictures ? DrawScale::Frame::kNewPictures : FrameOf(window, changed);
  SDL_Surface* surface = changed != nullptr && IsSoftware(renderer) ? SDL_GetWindowSurface(window) : nullptr;
  if (surface == nullptr) {
    SDL_RenderPresent(renderer);
    return;
  }
  SDL_RenderFlush(renderer);
  for (const SDL_Rect& area : *changed) {
    if (area.w <= 0 || area.h <= 0)
      continue;
    MakeOpaque(*surface, area);
    PutCanvasArea(surface->pixels, surface->pitch, surface->h, area.x, area.y, area.w, area.h);
  }
}

}  // namespace platform

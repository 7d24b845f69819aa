#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Window;

namespace platform {

// Where the window opens: its size in pixels and SDL's window flags.
struct WindowPlacement {
  int width = 0;
  int height = 0;
  std::uint32_t flags = 0;
};

// A size of the game's screen in pixels.
struct ScreenSize {
  int width = 0;
  int height = 0;
  bool operator==(const ScreenSize&) const = default;
};

// A picture's pixels blended onto the window's: four bytes a pixel in the same channel order, alpha last
// in the picture, the window's opaque; rows `pitch` bytes apart. The picture's channels are first scaled
// by `modulate`'s bytes (red, green, blue, alpha from the lowest).
struct BlendJob {
  std::uint8_t* under = nullptr;
  int underPitch = 0;
  const std::uint8_t* over = nullptr;
  int overPitch = 0;
  int width = 0;
  int height = 0;
  std::uint32_t modulate = 0xFFFFFFFF;
};

// A colour blended by its alpha onto the window's pixels (`color`'s bytes red, green, blue, alpha from the
// lowest), the window's opaque.
struct FillJob {
  std::uint8_t* under = nullptr;
  int underPitch = 0;
  int width = 0;
  int height = 0;
  std::uint32_t color = 0;
};

// The parts of the window that differ between the desktop and the browser.
class DisplayBackend {
 public:
  // The window for a game screen of this size: the desktop opens it at that size, resizable; the
  // browser takes its canvas's pixels (CSS size times the device pixel ratio).
  static WindowPlacement Place(int gameWidth, int gameHeight, bool fullscreen);
  // Why no accelerated renderer is worth trying (no GPU, or a GPU emulated on the CPU), or empty.
  static std::string SoftwareReason();
  // An accelerated renderer for the window, or null with SDL's error set. In the browser its WebGL keeps
  // the last frame's picture.
  static SDL_Renderer* AcceleratedRenderer(SDL_Window* window);
  // Whether the renderer's target keeps the last frame's picture, so that a frame needs drawing only
  // where it changed: SDL's software renderer always, an accelerated one in the browser when its WebGL
  // keeps its drawing buffer.
  static bool KeepsPicture(SDL_Renderer* renderer);
  // The name of a CPU-emulated GPU behind an accelerated renderer just made, or empty.
  static std::string EmulatedGpu(SDL_Renderer* renderer);
  // The game's screen size the display now asks for, when it differs from `current`: the window's
  // pixels, letterboxed to the shape the game laid its canvas out for, so that pictures are drawn at
  // their size on the screen. On the desktop that is `shape`, the screen the game started with; in the
  // browser the canvas's pixels at the drawn share after a resize or rotation, portrait only (a landscape
  // canvas first gets the portrait size that fits its height) and keeping the first canvas's shape (the page
  // shapes the canvas's box to it).
  static std::optional<ScreenSize> Follow(SDL_Window* window, ScreenSize current, ScreenSize shape);
  // The share of the display's pixels along each side that the game draws: in the browser all of them
  // until the steps keep coming late (the canvas is then drawn smaller and stretched) and again once
  // they keep time; on the desktop always all. Follow applies a change, and the browser times the steps
  // by its calls, one a step.
  static double DrawnShare();
  // The bytes the renderer may keep for the pictures it draws from (textures, resized copies, decoded
  // pixels): a browser's memory is the page's, which a phone keeps small.
  static std::size_t TextureBudget();
  // Whether Blend and Fill draw pictures and translucent colours onto the software renderer's pixels
  // quicker than SDL: in a browser with WebAssembly's SIMD, four pixels at a time; never on the desktop.
  static bool BlendsQuickly();
  static void Blend(const BlendJob& job);
  static void Fill(const FillJob& job);
  // Shows the renderer's frame. `changed` (window pixels) holds what differs from the frame shown
  // before, null when all may differ: with SDL's software renderer only those areas go to the screen.
  // `newPictures`: the frame made textures of pictures drawn for the first time, which is slow once on
  // any phone (the browser does not time its next step).
  static void Present(SDL_Window* window, SDL_Renderer* renderer, const std::vector<SDL_Rect>* changed,
                      bool newPictures);
};

}  // namespace platform

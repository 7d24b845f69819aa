#pragma once

#include <functional>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Math.h"

namespace platform {
class Engine;
}

namespace app {

// What the page's test hook reports besides the game itself: the frame loop's measurements.
struct PageFrameStats {
  std::vector<double> frameWorkMs;
  // performance.now() when the first menu frame was drawn; negative while it has not been.
  double firstMenuFrameMs = -1;
  // Bytes malloc hands out now and at most so far, and the WebAssembly memory's size (which only grows).
  double heapBytes = 0;
  double peakHeapBytes = 0;
  double memoryBytes = 0;
  bool software = true;
  // The share of the canvas's pixels along each side that the game draws.
  double drawScale = 1;
};

// The state the browser tests read, taken from the running game (it changes nothing): scene, game
// state, mode, level, the board's cells, the selected one, and the clickable buttons at their places on the
// page (CSS pixels from the canvas's top-left, through `toPage` from screen pixels with the origin top-left),
// the open panel (and whether the game-over panel's buttons act yet), music, time bar, magnifiers, stored
// preferences, screen size, the steps run and the real seconds they covered, and the frame stats.
nlohmann::json PageState(platform::Engine& engine, const PageFrameStats& stats,
                         const std::function<platform::Vec2(platform::Vec2)>& toPage);

}  // namespace app

#include "platform/FrameLoop.h"

#include <emscripten.h>

#include <chrono>

#include "platform/Engine.h"

namespace platform {

namespace {

// The one loop the page runs; it outlives RunFrameLoop, which returns to the browser at once.
struct WebLoop {
  Engine* engine = nullptr;
  std::function<bool()> keepRunning;
  std::function<void(double)> afterFrame;
  std::chrono::steady_clock::time_point last;
};

WebLoop& Loop() {
  static WebLoop loop;
  return loop;
}

void RunOneFrame() {
  WebLoop& loop = Loop();
  if (!loop.keepRunning() || loop.engine->QuitRequested()) {
    emscripten_cancel_main_loop();
    return;
  }
  using Clock = std::chrono::steady_clock;
  const Clock::time_point now = Clock::now();
  loop.engine->Step(std::chrono::duration<double>(now - loop.last).count());
  loop.last = now;
  if (loop.afterFrame)
    loop.afterFrame(std::chrono::duration<double, std::milli>(Clock::now() - now).count());
}

}  // namespace

void RunFrameLoop(Engine& engine, const std::function<bool()>& keepRunning,
                  const std::function<void(double workMs)>& afterFrame) {
  WebLoop& loop = Loop();
  loop.engine = &engine;
  loop.keepRunning = keepRunning;
  loop.afterFrame = afterFrame;
  loop.last = std::chrono::steady_clock::now();
  // A frame rate of 0 follows the display's animation frames, which the browser pauses in a hidden tab.
  emscripten_set_main_loop(RunOneFrame, 0, 0);
}

}  // namespace platform

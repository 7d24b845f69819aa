#include "platform/core/FrameLoop.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <chrono>

#include "platform/core/Engine.h"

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

// A hidden page gets no animation frames, so one frame runs at once: the game hears that it left the
// foreground (and pauses, and stops its music) while hidden, not when it is shown again.
EM_BOOL OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent* event, void*) {
  if (event->hidden && Loop().engine != nullptr)
    RunOneFrame();
  return EM_FALSE;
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
  // After SDL's own listener, which queues the window's hidden event that this frame then reads.
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibilityChange);
}

}  // namespace platform

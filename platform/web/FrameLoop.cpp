#include "platform/core/FrameLoop.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <optional>

#include "platform/core/Engine.h"
#include "platform/core/FramePacer.h"

namespace platform {

namespace {

// The one loop the page runs; it outlives RunFrameLoop, which returns to the browser at once.
struct WebLoop {
  Engine* engine = nullptr;
  std::function<bool()> keepRunning;
  std::function<void(double)> afterFrame;
  FramePacer pacer;
  bool stopped = false;
};

WebLoop& Loop() {
  static WebLoop loop;
  return loop;
}

void RunStep(double elapsedSeconds) {
  WebLoop& loop = Loop();
  if (!loop.keepRunning() || loop.engine->QuitRequested()) {
    loop.stopped = true;
    return;
  }
  const double startMs = emscripten_get_now();
  loop.engine->Step(elapsedSeconds);
  if (loop.afterFrame)
    loop.afterFrame(emscripten_get_now() - startMs);
}

// An animation frame of the display, at the time it is shown (steadier than the moment its callback
// runs); on a display faster than the game's frame rate some of them pass without a step, drawing
// nothing, so that the canvas keeps the last step's picture.
EM_BOOL OnAnimationFrame(double timeMs, void*) {
  WebLoop& loop = Loop();
  if (const std::optional<double> elapsed =
          loop.pacer.Frame(timeMs / 1000, loop.engine->GetClock().targetFrameRate))
    RunStep(*elapsed);
  return loop.stopped ? EM_FALSE : EM_TRUE;
}

// A hidden page gets no animation frames, so one frame runs at once: the game hears that it left the
// foreground (and pauses, and stops its music) while hidden, not when it is shown again.
EM_BOOL OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent* event, void*) {
  WebLoop& loop = Loop();
  if (event->hidden && loop.engine != nullptr && !loop.stopped)
    RunStep(loop.pacer.StepNow(emscripten_get_now() / 1000, loop.engine->GetClock().targetFrameRate));
  return EM_FALSE;
}

}  // namespace

void RunFrameLoop(Engine& engine, const std::function<bool()>& keepRunning,
                  const std::function<void(double workMs)>& afterFrame) {
  WebLoop& loop = Loop();
  loop.engine = &engine;
  loop.keepRunning = keepRunning;
  loop.afterFrame = afterFrame;
  loop.pacer = FramePacer();
  loop.stopped = false;
  // The display's animation frames, which the browser pauses in a hidden tab; the pacer picks the ones
  // that step the game.
  emscripten_request_animation_frame_loop(OnAnimationFrame, nullptr);
  // After SDL's own listener, which queues the window's hidden event that this frame then reads.
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibilityChange);
}

}  // namespace platform

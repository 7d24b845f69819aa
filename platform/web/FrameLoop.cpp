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
};

WebLoop& Loop() {
  static WebLoop loop;
  return loop;
}

void RunStep(double elapsedSeconds) {
  WebLoop& loop = Loop();
  if (!loop.keepRunning() || loop.engine->QuitRequested()) {
    emscripten_cancel_main_loop();
    return;
  }
  const double startMs = emscripten_get_now();
  loop.engine->Step(elapsedSeconds);
  if (loop.afterFrame)
    loop.afterFrame(emscripten_get_now() - startMs);
}

// An animation frame of the display; on a display faster than the game's frame rate most of them pass
// without a step, and then nothing is drawn, so the canvas keeps the last step's picture.
void OnAnimationFrame() {
  WebLoop& loop = Loop();
  const double nowMs = emscripten_get_now();
  if (const std::optional<double> elapsed =
          loop.pacer.Frame(nowMs / 1000, loop.engine->GetClock().targetFrameRate))
    RunStep(*elapsed);
}

// A hidden page gets no animation frames, so one frame runs at once: the game hears that it left the
// foreground (and pauses, and stops its music) while hidden, not when it is shown again.
EM_BOOL OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent* event, void*) {
  WebLoop& loop = Loop();
  if (event->hidden && loop.engine != nullptr)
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
  // A frame rate of 0 follows the display's animation frames, which the browser pauses in a hidden tab;
  // the pacer then picks the frames that step the game.
  emscripten_set_main_loop(OnAnimationFrame, 0, 0);
  // After SDL's own listener, which queues the window's hidden event that this frame then reads.
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibilityChange);
}

}  // namespace platform

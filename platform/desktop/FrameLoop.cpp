/*
 * Steps the engine once per pass until keepRunning returns false or a quit is requested, then
 * sleeps until the next frame is due.
 */
#include "platform/core/FrameLoop.h"

#include <chrono>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/core/FramePacing.h"

namespace platform {

void RunFrameLoop(Engine& engine, const std::function<bool()>& keepRunning,
                  const std::function<void(double workMs)>& afterFrame) {
  using Clock = std::chrono::steady_clock;
  Clock::time_point last = Clock::now();
  Clock::time_point next = last;
  while (keepRunning() && !engine.QuitRequested()) {
    const Clock::time_point now = Clock::now();
    // Measured from start to start, so it includes the previous pass's sleep, unlike the work time
    // given to afterFrame.
    engine.Step(std::chrono::duration<double>(now - last).count());
    last = now;
    if (afterFrame)
      afterFrame(std::chrono::duration<double, std::milli>(Clock::now() - now).count());
    // Read on each pass so a new rate applies at once; zero or less means 60.
    const int rate = engine.GetClock().targetFrameRate > 0 ? engine.GetClock().targetFrameRate : 60;
    const auto frame = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
    next = NextFrameDue(next, frame, Clock::now());
    std::this_thread::sleep_until(next);
  }
}

}  // namespace platform

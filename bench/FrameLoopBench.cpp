#include <benchmark/benchmark.h>

#include <chrono>

#include "platform/core/Engine.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Log.h"

namespace {

// The desktop loop at the game's 60 frames a second with frames whose work takes the given
// milliseconds: the frames a second it reaches (a second of frames an iteration).
void BM_FrameLoopRate(benchmark::State& state) {
  platform::Log::SetConsole(false);
  platform::Engine engine{platform::EngineOptions{}};
  const auto work = std::chrono::microseconds(state.range(0));
  long frames = 0;
  double seconds = 0;
  for (auto _ : state) {
    int left = 60;
    const auto start = std::chrono::steady_clock::now();
    platform::RunFrameLoop(
        engine, [&left] { return left-- > 0; },
        [work](double) {
          // A busy wait stands in for the frame's work: a sleep could wake late.
          const auto until = std::chrono::steady_clock::now() + work;
          while (std::chrono::steady_clock::now() < until) {
          }
        });
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    frames += 60;
  }
  state.counters["fps"] = seconds > 0 ? static_cast<double>(frames) / seconds : 0;
}
BENCHMARK(BM_FrameLoopRate)->Arg(10000)->Arg(17000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

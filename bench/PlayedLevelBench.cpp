#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <sstream>
#include <vector>

#include "app/AutoPlayer.h"
#include "app/GameApp.h"
#include "bench/BenchOptions.h"
#include "game/GameComponents.h"
#include "game/foundation/GameDefine.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/sdl/EngineComponents.h"
#include "platform/sdl/SdlPresentation.h"

namespace {

constexpr double kFrame = 1.0 / 60;

// Levels played by the game's own player at a person's pace, every frame drawn where it changed, headless
// into memory with SDL's software renderer: the frames a phone's browser draws while someone plays.
class PlayedLevels {
 public:
  PlayedLevels(int width, int height) {
    platform::Log::SetConsole(false);
    mEngine = std::make_unique<platform::Engine>(BenchEngineOptions(width, height));
    platform::RegisterEngineComponents();
    RegisterGameComponents();
    platform::PresentationOptions presentation;
    presentation.headless = true;
    presentation.drawEachFrame = true;
    mPresentation = std::make_unique<platform::SdlPresentation>(*mEngine, presentation);
    mEngine->SetPresentation(mPresentation.get());
    // Past the first-entry gift, so that no panel covers the board.
    platform::Prefs::SetInt("FirstEnterGame", 888);
    mEngine->LoadSceneNow(app::kFirstScene);
    app::AutoPlayer::Settings settings;
    settings.levels = 1000;
    settings.tapDelay = 0.2;
    mPlayer = std::make_unique<app::AutoPlayer>(*mEngine, *mPresentation, settings, mLines);
  }
  ~PlayedLevels() { mEngine->SetPresentation(nullptr); }

  bool InPlay() const { return GameDefine::kGameState == GameState::kInGamePlay; }

  void Frame() {
    mEngine->Step(kFrame);
    mPlayer->Update();
  }

 private:
  std::ostringstream mLines;
  std::unique_ptr<platform::Engine> mEngine;
  std::unique_ptr<platform::SdlPresentation> mPresentation;
  std::unique_ptr<app::AutoPlayer> mPlayer;
};

// Only frames in play are timed: the menu, the curtains and the game-over panels run untimed between them.
void BM_PlayedLevelFrame(benchmark::State& state) {
  PlayedLevels levels(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  std::vector<double> milliseconds;
  for (auto _ : state) {
    state.PauseTiming();
    while (!levels.InPlay())
      levels.Frame();
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    levels.Frame();
    milliseconds.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(milliseconds.begin(), milliseconds.end());
  if (!milliseconds.empty()) {
    state.counters["median ms"] = milliseconds[milliseconds.size() / 2];
    state.counters["p99 ms"] = milliseconds[milliseconds.size() * 99 / 100];
  }
}
// A phone's whole screen, and the half of it along each side that a slowed page draws.
BENCHMARK(BM_PlayedLevelFrame)
    ->Args({1082, 2402})
    ->Args({541, 1201})
    ->Iterations(1200)
    ->Unit(benchmark::kMillisecond);

}  // namespace

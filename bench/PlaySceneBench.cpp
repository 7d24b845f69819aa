#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/BenchOptions.h"
#include "game/GameComponents.h"
#include "game/foundation/GameDefine.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Font.h"
#include "platform/sdl/EngineComponents.h"
#include "platform/sdl/OffscreenTarget.h"
#include "platform/sdl/Renderer.h"
#include "platform/ui/UiEventSystem.h"
#include "toolkit/QZCanvas.h"

namespace {

constexpr double kFrame = 1.0 / 60;

// How each measured frame is drawn.
enum class Drawing { kNone, kWhenChanged, kAlways };

// The real play scene over the built assets, headless, drawn into memory with SDL's software renderer.
class PlayScene {
 public:
  PlayScene(int width, int height) : mTarget(width, height) {
    platform::Log::SetConsole(false);
    platform::RegisterEngineComponents();
    RegisterGameComponents();
    const platform::EngineOptions options = BenchEngineOptions(width, height);
    mEngine = std::make_unique<platform::Engine>(options);
    mRenderer =
        std::make_unique<platform::Renderer>(mTarget.Sdl(), platform::Font::Locate(options.assetsDir));
    QZCanvas::Init();
    // Past the first-entry gift, so that no panel covers the board.
    platform::Prefs::SetInt("FirstEnterGame", 888);
    Restart();
  }

  bool Restart() {
    GameDefine::kGameMode = GameMode::kMode1;
    GameDefine::kCurrentLevel = 1;
    if (!mEngine->LoadSceneNow("GameLayer"))
      return false;
    // Past the opening curtain.
    for (int i = 0; i < 90; ++i)
      mEngine->Step(kFrame);
    return true;
  }

  void Frame(Drawing drawing) {
    mEngine->Step(kFrame);
    if (drawing == Drawing::kAlways)
      mRenderer->Invalidate();
    if (drawing != Drawing::kNone)
      mRenderer->Draw(mEngine->GetScene(), mTarget.Width(), mTarget.Height(),
                      mEngine->GetClock().unscaledTime);
  }

  platform::Engine& GetEngine() { return *mEngine; }

 private:
  platform::OffscreenTarget mTarget;
  std::unique_ptr<platform::Engine> mEngine;
  std::unique_ptr<platform::Renderer> mRenderer;
};

void RunFrames(benchmark::State& state, PlayScene& scene, Drawing drawing) {
  for (auto _ : state) {
    scene.Frame(drawing);
    // The level's clock runs out in the end; a fresh board keeps the measured frames in play.
    if (GameDefine::kGameState != GameState::kInGamePlay) {
      state.PauseTiming();
      if (!scene.Restart())
        state.SkipWithError("the play scene did not load");
      state.ResumeTiming();
    }
  }
}

// Root creation through dealing: the whole scene load, templates included.
void BM_BuildPlayScene(benchmark::State& state) {
  PlayScene scene(1080, 1920);
  for (auto _ : state) {
    if (!scene.GetEngine().LoadSceneNow("GameLayer"))
      state.SkipWithError("the play scene did not load");
  }
  const platform::SceneObject* board = scene.GetEngine().GetScene().FindByName("LLKManager");
  state.counters["board objects"] = board ? double(board->Children().size()) : 0;
}
BENCHMARK(BM_BuildPlayScene)->Unit(benchmark::kMillisecond);

void BM_PlayFrameUpdate(benchmark::State& state) {
  PlayScene scene(1080, 1920);
  RunFrames(state, scene, Drawing::kNone);
}
BENCHMARK(BM_PlayFrameUpdate)->Unit(benchmark::kMicrosecond);

// Every frame drawn in full, as when something on the screen moves.
void BM_PlayFrameUpdateAndDraw(benchmark::State& state) {
  PlayScene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  RunFrames(state, scene, Drawing::kAlways);
}
BENCHMARK(BM_PlayFrameUpdateAndDraw)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

// A level with nobody tapping: only the time bar moves, and a frame is drawn when it crosses a pixel.
void BM_PlayFrameIdle(benchmark::State& state) {
  PlayScene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  RunFrames(state, scene, Drawing::kWhenChanged);
}
BENCHMARK(BM_PlayFrameIdle)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

// A pointer over the board, as every mouse move asks: the topmost UI object under it.
void BM_PlaySceneHitTest(benchmark::State& state) {
  PlayScene scene(1080, 1920);
  const platform::Scene& played = scene.GetEngine().GetScene();
  for (auto _ : state)
    benchmark::DoNotOptimize(platform::UiEventSystem::HitTest(played, {540, 1100}, 1080, 1920));
}
BENCHMARK(BM_PlaySceneHitTest)->Unit(benchmark::kMicrosecond);

}  // namespace

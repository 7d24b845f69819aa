#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

#include "app/MousePointer.h"
#include "app/ScreenPoints.h"
#include "bench/BenchOptions.h"
#include "game/GameComponents.h"
#include "game/board/LLK.h"
#include "game/board/LLKManager.h"
#include "game/foundation/GameDefine.h"
#include "game/scene/GameLayer.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/sdl/EngineComponents.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/SdlPresentation.h"
#include "toolkit/QZCanvas.h"

namespace {

// The first cell of the board that holds a tile.
std::optional<platform::Vec2> FirstTile() {
  const GameLayer* root = GameLayer::GetInstance();
  const LLKManager* board = root != nullptr ? root->mLLKManager.Get() : nullptr;
  if (board == nullptr)
    return std::nullopt;
  for (int i = 0; i < static_cast<int>(board->mState.size()); ++i) {
    for (int j = 0; j < static_cast<int>(board->mState[i].size()); ++j) {
      if (board->mState[i][j] != 0)
        return app::CellOnScreen(i, j);
    }
  }
  return std::nullopt;
}

// A level left alone with a tile selected (its ring and, later, the hint turning), stepped at a number
// of steps a second for 20 s of game time and drawn where it changes, as a window at that frame rate
// would: the pictures decoded and resized after the first second. What shows for the first time then
// (the rest of the ring's first round, the hint) is made once; nothing should be made again, at any rate.
void BM_IdleLevelPicturesMade(benchmark::State& state) {
  const int rate = static_cast<int>(state.range(0));
  const double step = 1.0 / rate;
  platform::Log::SetConsole(false);
  platform::RegisterEngineComponents();
  RegisterGameComponents();
  for (auto _ : state) {
    platform::Engine engine(BenchEngineOptions(540, 960));
    platform::PresentationOptions options;
    options.drawEachFrame = true;
    platform::SdlPresentation presentation(engine, options);
    engine.SetPresentation(&presentation);
    QZCanvas::Init();
    // Past the first-entry gift, so that no panel covers the board.
    platform::Prefs::SetInt("FirstEnterGame", 888);
    GameDefine::kGameMode = GameMode::kMode1;
    GameDefine::kCurrentLevel = 1;
    if (!engine.LoadSceneNow("GameLayer")) {
      state.SkipWithError("the play scene did not load");
      break;
    }
    // Past the opening curtain.
    for (int i = 0; i < 90; ++i)
      engine.Step(1.0 / 60);
    const std::optional<platform::Vec2> tile = FirstTile();
    if (!tile) {
      state.SkipWithError("no tile on the board");
      break;
    }
    app::MousePointer mouse(presentation);
    mouse.Inject(platform::InputEvent::Kind::kMouseDown, *tile);
    engine.Step(step);
    mouse.Inject(platform::InputEvent::Kind::kMouseUp, *tile);
    for (int i = 1; i < rate; ++i)
      engine.Step(step);
    const platform::SdlExecutor::Made before = presentation.Drawing()->Made();
    for (int i = rate; i < 20 * rate; ++i)
      engine.Step(step);
    const platform::SdlExecutor::Made after = presentation.Drawing()->Made();
    state.counters["decodes"] = static_cast<double>(after.decodes - before.decodes);
    state.counters["decodes again"] = static_cast<double>(after.decodesAgain - before.decodesAgain);
    state.counters["resizes"] = static_cast<double>(after.resizes - before.resizes);
    state.counters["resizes again"] = static_cast<double>(after.resizesAgain - before.resizesAgain);
    state.counters["in play"] = GameDefine::kGameState == GameState::kInGamePlay ? 1 : 0;
    state.counters["selected"] = GameLayer::GetInstance() != nullptr &&
                                         GameLayer::GetInstance()->mLLKManager.Get() != nullptr &&
                                         GameLayer::GetInstance()->mLLKManager->mSelectedLLK.Get() != nullptr
                                     ? 1
                                     : 0;
    engine.SetPresentation(nullptr);
  }
}
BENCHMARK(BM_IdleLevelPicturesMade)
    ->Arg(60)
    ->Arg(120)
    ->Arg(144)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

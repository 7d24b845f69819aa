// The browser's entry: main sets up and returns, and the page's animation frames run the game.
#include <cstddef>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/AppOptions.h"
#include "app/AutoPlayer.h"
#include "app/GameSession.h"
#include "app/PageState.h"
#include "app/StoreRefresh.h"
#include "platform/core/Engine.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/FrameTimes.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/sdl/DisplayBackend.h"
#include "platform/sdl/SdlPresentation.h"
#include "platform/web/BrowserStorage.h"
#include "platform/web/PageHooks.h"
#include "platform/web/PlayingTab.h"

namespace {

// Everything the frames use lives here, past main's return.
struct WebGame {
  app::AppOptions options;
  std::unique_ptr<app::GameSession> session;
  std::unique_ptr<app::AutoPlayer> player;
  platform::FrameTimes times;
  app::PageFrameStats stats;
  bool menuLoaded = false;
  bool framed = false;
  // A level is on screen, and another page has taken the game from it meanwhile.
  bool inLevel = false;
  bool waitingElsewhere = false;
};

// Reading the heap walks it, which costs a slow phone more than a frame's drawing: its peak is read
// every half second of steps.
constexpr std::size_t kHeapEverySteps = 30;

WebGame& Game() {
  static WebGame game;
  return game;
}

std::string StateJson() {
  WebGame& game = Game();
  if (!game.session)
    return "null";
  game.stats.frameWorkMs = game.times.Recent();
  game.stats.heapBytes = static_cast<double>(platform::web::HeapInUse());
  game.stats.memoryBytes = static_cast<double>(platform::web::MemorySize());
  game.stats.drawScale = platform::DisplayBackend::DrawnShare();
  platform::Engine& engine = game.session->GetEngine();
  const int width = engine.ScreenWidth();
  const int height = engine.ScreenHeight();
  return app::PageState(engine, game.stats,
                        [width, height](platform::Vec2 screen) {
                          return platform::web::ScreenToPage(screen, width, height);
                        })
      .dump();
}

// A frame drawn with the menu scene loaded before it is the first menu frame.
void AfterFrame(double workMs) {
  WebGame& game = Game();
  game.times.Add(workMs);
  if (game.times.Count() % kHeapEverySteps == 0) {
    const double heap = static_cast<double>(platform::web::HeapInUse());
    if (heap > game.stats.peakHeapBytes)
      game.stats.peakHeapBytes = heap;
  }
  if (game.stats.firstMenuFrameMs < 0) {
    if (!std::exchange(game.framed, true))
      platform::web::MarkStep("first-frame");
    if (game.menuLoaded) {
      game.stats.firstMenuFrameMs = platform::web::PageNowMs();
      platform::web::MarkStep("first-menu-frame");
    }
    game.menuLoaded = game.session->GetEngine().GetScene().Name() == "Menu";
    if (game.menuLoaded)
      platform::web::MarkStep("menu-loaded");
  }
}

// Other tabs and windows share the store: what they stored is shown when it changes or the page is shown
// again, and starting a level takes the game from them.
void WatchOtherPages() {
  WebGame& game = Game();
  if (platform::web::TakeOutsideChanges())
    app::ShowStoredValuesAgain();
  const bool inLevel = game.session->GetEngine().GetScene().Name() == "GameLayer";
  if (inLevel && !game.inLevel)
    platform::web::PlayingTab::Take();
  game.inLevel = inLevel;
  if (inLevel && !game.waitingElsewhere && platform::web::PlayingTab::TakenElsewhere()) {
    game.waitingElsewhere = true;
    platform::web::PlayingTab::ShowPlayingElsewhere([] {
      Game().waitingElsewhere = false;
      app::ShowStoredValuesAgain();
    });
  }
}

void Start(bool persistent) {
  platform::web::MarkStep("save-folder");
  WebGame& game = Game();
  game.session = std::make_unique<app::GameSession>(
      game.options, false, persistent ? std::string(platform::web::kSaveFolder) : std::string());
  platform::web::MarkStep("session");
  game.stats.software = game.session->GetPresentation().DrawsInSoftware();
  platform::web::ExportStateHook(StateJson);
  if (game.options.mode == app::AppOptions::Mode::kAutoplay) {
    app::AutoPlayer::Settings settings;
    settings.mode = game.options.autoplayMode;
    settings.levels = game.options.autoplayLevels;
    settings.tapDelay = game.options.tapDelay;
    game.player = std::make_unique<app::AutoPlayer>(game.session->GetEngine(),
                                                    game.session->GetPresentation(), settings, std::cout);
  }
  // The page stays on the game after a demo has played its levels.
  platform::RunFrameLoop(
      game.session->GetEngine(),
      [&game] {
        WatchOtherPages();
        if (game.player && !game.player->Done())
          game.player->Update();
        return true;
      },
      AfterFrame);
}

}  // namespace

int main(int argc, char** argv) {
  platform::web::MarkStep("main");
  int exitCode = 0;
  std::optional<app::AppOptions> options = app::ParseCommandLine(argc, argv, exitCode);
  if (!options)
    return exitCode;
  if (options->mode != app::AppOptions::Mode::kWindow && options->mode != app::AppOptions::Mode::kAutoplay) {
    std::cerr << "The page plays the game or its demo (--autoplay); nothing else.\n";
    return 2;
  }
  options->assetsDir = "/assets";
  Game().options = *options;
  platform::Log::Info("fruitlink starts in the browser.");
  platform::web::PrepareStore(Start);
  return 0;
}

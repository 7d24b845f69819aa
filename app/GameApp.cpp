#include "app/GameApp.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/AssetsLocation.h"
#include "app/AutoPlayer.h"
#include "app/GameSession.h"
#include "app/HeadlessDriver.h"
#include "app/HeadlessScript.h"
#include "platform/core/Engine.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Log.h"
#include "platform/sdl/SaveFolder.h"
#include "platform/sdl/SdlPresentation.h"

namespace app {

namespace {

// Plays the levels by itself: headless at a fixed step as fast as it goes, in a window on the wall clock
// with the player looking at the game after every frame. 0 when it played every level, or when the
// window was closed before; 1 when it stopped early without a window or gave up.
int Autoplay(platform::Engine& engine, platform::SdlPresentation& presentation, const AppOptions& options,
             bool headless) {
  AutoPlayer::Settings settings;
  settings.mode = options.autoplayMode;
  settings.levels = options.autoplayLevels;
  settings.tapDelay = options.tapDelay;
  AutoPlayer player(engine, presentation, settings, std::cout);
  if (headless) {
    while (!player.Done() && !engine.QuitRequested()) {
      engine.Step(HeadlessDriver::kStep);
      player.Update();
    }
  } else {
    platform::RunFrameLoop(engine, [&player] {
      player.Update();
      return !player.Done();
    });
  }
  if (player.Failed() || (headless && !player.Done()))
    return 1;
  return 0;
}

// Steps headless until the menu scene is up, draws its first frame and reports the milliseconds since
// the program started.
int MeasureStartup(platform::Engine& engine, platform::SdlPresentation& presentation,
                   const AppOptions& options) {
  constexpr int kMaxFrames = 600;
  for (int frame = 0; frame < kMaxFrames && !engine.QuitRequested(); ++frame) {
    if (engine.GetScene().Name() == "Menu") {
      const platform::PixelImage picture = presentation.Capture();
      const std::chrono::duration<double, std::milli> elapsed =
          std::chrono::steady_clock::now() - options.startedAt;
      if (picture.Empty()) {
        std::cerr << "the menu frame could not be drawn\n";
        return 1;
      }
      std::cout << "first menu frame drawn " << elapsed.count() << " ms after start\n";
      return 0;
    }
    engine.Step(HeadlessDriver::kStep);
  }
  std::cerr << "the menu did not appear within " << kMaxFrames << " frames\n";
  return 1;
}

}  // namespace

int RunGame(const AppOptions& options) {
  const bool autoplay = options.mode == AppOptions::Mode::kAutoplay;
  const bool measure = options.mode == AppOptions::Mode::kStartupTime;
  const bool headless =
      options.mode == AppOptions::Mode::kHeadless || (autoplay && options.headless) || measure;
  std::optional<std::vector<ScriptCommand>> script;
  if (options.mode == AppOptions::Mode::kHeadless) {
    std::ifstream in(options.script);
    std::string error;
    script = ParseScript(in, error);
    if (!script) {
      std::cerr << "error: " << error << '\n';
      return 2;
    }
  }

  const std::filesystem::path dataDir =
      options.dataDir.empty() ? platform::DefaultSaveFolder() : options.dataDir;
  std::error_code ignored;
  std::filesystem::create_directories(dataDir, ignored);
  platform::Log::OpenFile((dataDir / "fruitlink.log").string());
  GameSession session(options, headless, dataDir.string());
  platform::Engine& engine = session.GetEngine();
  platform::SdlPresentation& presentation = session.GetPresentation();

  int status = 0;
  if (measure) {
    status = MeasureStartup(engine, presentation, options);
  } else if (autoplay) {
    status = Autoplay(engine, presentation, options, headless);
  } else if (headless) {
    status = HeadlessDriver(engine, presentation).Run(*script);
  } else {
    platform::RunFrameLoop(engine, [] { return true; });
  }
  platform::Log::Info("fruitlink stops.");
  platform::Log::Flush();
  return status;
}

}  // namespace app

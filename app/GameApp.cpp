#include "app/GameApp.h"

#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/HeadlessDriver.h"
#include "app/HeadlessScript.h"
#include "app/PlaySceneDump.h"
#include "game/GameComponents.h"
#include "platform/Engine.h"
#include "platform/EngineComponents.h"
#include "platform/FrameLoop.h"
#include "platform/Log.h"
#include "platform/SaveFolder.h"
#include "platform/render/SdlPresentation.h"
#include "toolkit/NetTime.h"

namespace app {

namespace {

std::string AssetsNextToExecutable() {
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string("assets") : (exe.parent_path() / "assets").string();
}

}  // namespace

int RunGame(const AppOptions& options) {
  const bool headless = options.mode == AppOptions::Mode::kHeadless;
  std::optional<std::vector<ScriptCommand>> script;
  if (headless) {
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

  platform::EngineOptions engineOptions;
  engineOptions.screenWidth = options.width;
  engineOptions.screenHeight = options.height;
  engineOptions.assetsDir = options.assetsDir.empty() ? AssetsNextToExecutable() : options.assetsDir;
  engineOptions.prefsPath = (dataDir / "prefs.sqlite").string();
  engineOptions.seed = options.seed;
  engineOptions.audioMode =
      headless ? platform::AudioDevice::Mode::kLoopback : platform::AudioDevice::Mode::kSpeakers;
  if (!options.netTimeUrl.empty())
    NetTime::kServerUrl = options.netTimeUrl;
  platform::Engine engine(engineOptions);
  platform::RegisterEngineComponents();
  RegisterGameComponents();
  RegisterPlaySceneDump();

  platform::PresentationOptions presentationOptions;
  presentationOptions.headless = headless;
  presentationOptions.fullscreen = options.fullscreen;
  // Nobody looks at a headless frame until a screenshot asks for it.
  presentationOptions.drawEachFrame = !headless;
  presentationOptions.screenshotDir = dataDir.string();
  platform::SdlPresentation presentation(engine, presentationOptions);
  engine.SetPresentation(&presentation);
  engine.LoadSceneNow(kFirstScene);

  int status = 0;
  if (headless) {
    status = HeadlessDriver(engine, presentation).Run(*script);
  } else {
    platform::RunFrameLoop(engine, [] { return true; });
  }
  engine.SetPresentation(nullptr);
  platform::Log::Info("fruitlink stops.");
  platform::Log::Flush();
  return status;
}

}  // namespace app

/*
 * Assembles a running game from the command-line options. The constructor settles the language,
 * the clock and the time server, then makes the engine, registers the components, attaches the
 * presentation and loads the first scene. The session owns both engine and presentation, and the
 * two refer to each other, so the destructor has to undo the link in order.
 */
#include "app/GameSession.h"

#include <filesystem>

#include "app/AssetsLocation.h"
#include "app/GameApp.h"
#include "app/MenuPagesDump.h"
#include "app/PlaySceneDump.h"
#include "game/GameComponents.h"
#include "game/foundation/GameDefine.h"
#include "game/foundation/GameLocale.h"
#include "game/frontend/SaveNotice.h"
#include "platform/core/Engine.h"
#include "platform/core/LocalClock.h"
#include "platform/core/Log.h"
#include "platform/core/SystemLocale.h"
#include "platform/sdl/EngineComponents.h"
#include "platform/sdl/SdlPresentation.h"
#include "toolkit/NetTime.h"

namespace app {

namespace {

// The language is fixed once, before anything loads, so every word image and text agrees.
void ChooseLanguage(const AppOptions& options) {
  // An explicit language goes through the same FromLocale mapping as a system locale.
  const std::string locale = options.language.empty() ? platform::PreferredLocale() : options.language;
  GameDefine::kLauguage = GameLocale::FromLocale(locale);
  platform::Log::Info(std::string("Language ") + GameLocale::Tag(GameDefine::kLauguage) +
                      (options.language.empty() ? " from the system locale \"" + locale + "\"."
                                                : std::string(" from --language.")));
}

}  // namespace

GameSession::GameSession(const AppOptions& options, bool headless, const std::string& dataDir) {
  ChooseLanguage(options);
  platform::EngineOptions engineOptions;
  engineOptions.screenWidth = options.width;
  engineOptions.screenHeight = options.height;
  engineOptions.assetsDir = options.assetsDir.empty() ? DefaultAssets().string() : options.assetsDir;
  if (!dataDir.empty())
    engineOptions.prefsPath = (std::filesystem::path(dataDir) / "prefs.sqlite").string();
  engineOptions.seed = options.seed;
  platform::LocalClock::Set(options.clock);
  engineOptions.audioMode =
      headless ? platform::AudioService::Mode::kLoopback : platform::AudioService::Mode::kSpeakers;
  // The address is static, shared by the whole process; it is replaced only when one was given, so
  // its default survives otherwise.
  if (!options.netTimeUrl.empty())
    NetTime::kServerUrl = options.netTimeUrl;
  mEngine = std::make_unique<platform::Engine>(engineOptions);
  platform::RegisterEngineComponents();
  RegisterGameComponents();
  RegisterPlaySceneDump();
  SaveNotice::Create();
  RegisterMenuPagesDump();

  platform::PresentationOptions presentationOptions;
  presentationOptions.headless = headless;
  presentationOptions.fullscreen = options.fullscreen;
  // Nobody looks at a headless frame until a screenshot asks for it.
  presentationOptions.drawEachFrame = !headless;
  presentationOptions.screenshotDir = dataDir;
  mPresentation = std::make_unique<platform::SdlPresentation>(*mEngine, presentationOptions);
  mEngine->SetPresentation(mPresentation.get());
  // Loaded last, so the components are registered and the presentation is attached before the
  // scene's objects are made.
  mEngine->LoadSceneNow(kFirstScene);
}

GameSession::~GameSession() {
  // The engine holds only a raw pointer to the presentation, so it is cleared before the
  // presentation is destroyed. The presentation was built on a reference to the engine and
  // therefore goes first; the engine follows as a member.
  mEngine->SetPresentation(nullptr);
  mPresentation.reset();
}

}  // namespace app

#pragma once

#include <memory>
#include <string>

#include "app/AppOptions.h"

namespace platform {
class Engine;
class SdlPresentation;
}  // namespace platform

namespace app {

// The engine and its presentation made for the command line, with the language chosen, the game's
// components registered and the first scene loaded: what the desktop's window loop, the headless driver and
// the browser's frame loop all run.
class GameSession {
 public:
  // `dataDir` holds the store and the screenshots; empty keeps the store in memory.
  GameSession(const AppOptions& options, bool headless, const std::string& dataDir);
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  platform::Engine& GetEngine() { return *mEngine; }
  platform::SdlPresentation& GetPresentation() { return *mPresentation; }

 private:
  std::unique_ptr<platform::Engine> mEngine;
  std::unique_ptr<platform::SdlPresentation> mPresentation;
};

}  // namespace app

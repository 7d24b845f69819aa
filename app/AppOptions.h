#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/DateTime.h"

namespace app {

// What the command line asked for.
struct AppOptions {
  enum class Mode { kWindow, kHeadless, kRuleTool, kAutoplay, kStartupTime };
  Mode mode = Mode::kWindow;
  int width = 540;
  int height = 960;
  bool fullscreen = false;
  std::string script;
  std::optional<std::uint64_t> seed;
  // The local time the game's calendar starts from ("YYYY-MM-DD hh:mm:ss"), running on from there; none:
  // the system's clock.
  std::optional<platform::DateTime> clock;
  // Empty: the per-user save folder.
  std::string dataDir;
  // Empty: the "assets" folder next to the executable, else the installed data folder.
  std::string assetsDir;
  std::string netTimeUrl;
  // "zh-Hans", "zh-Hant" or "en"; empty: the system's locale chooses.
  std::string language;
  // kAutoplay: without a window or sound device, at a fixed step and full speed.
  bool headless = false;
  // kAutoplay: the menu's mode button, the levels to play and the seconds between taps.
  int autoplayMode = 1;
  int autoplayLevels = 1;
  double tapDelay = 0.35;
  // When the options were made, first thing in main; kStartupTime measures from here.
  std::chrono::steady_clock::time_point startedAt = std::chrono::steady_clock::now();
};

// Parses the command line. Returns nothing when the program should end at once (help, or an error that
// CLI11 has already printed), with the exit status in `exitCode`.
std::optional<AppOptions> ParseCommandLine(int argc, char** argv, int& exitCode);

}  // namespace app

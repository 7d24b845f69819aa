/*
 * Turns the command line into an AppOptions value with CLI11. Parsing writes some fields directly
 * through bound references and leaves the rest in local strings and flags, which are checked and
 * converted afterwards. The run mode is settled last, by a fixed precedence among the subcommand
 * and the flags. Help, version output or an error at either stage yields no options and sets
 * exitCode; on success exitCode is left untouched.
 */
#include "app/AppOptions.h"

#include <CLI/CLI.hpp>

#include <charconv>

namespace app {

namespace {

// "1080x1920" into its two positive numbers.
bool ParseSize(const std::string& text, int& width, int& height) {
  // The first lower-case 'x' splits the text: in "1080x1920" it is at index 4, so the width is
  // read from characters 0 to 3 and the height from 5 on.
  const std::size_t x = text.find('x');
  if (x == std::string::npos)
    return false;
  const char* end = text.data() + text.size();
  const auto w = std::from_chars(text.data(), text.data() + x, width);
  const auto h = std::from_chars(text.data() + x + 1, end, height);
  // Each number must end exactly at its boundary, so "540x960px" fails because reading stops at
  // the 'p'. An empty part, as in "x960", fails through ec. The outputs may already be written
  // when this is false: "0x960" stores 0 in width first, so a caller must drop them.
  return w.ec == std::errc() && w.ptr == text.data() + x && h.ec == std::errc() && h.ptr == end &&
         width > 0 && height > 0 && width <= 16384 && height <= 16384;
}

}  // namespace

std::optional<AppOptions> ParseCommandLine(int argc, char** argv, int& exitCode) {
  AppOptions options;
  CLI::App cli{"fruitlink: link two equal fruit tiles with at most three straight lines."};
  cli.set_version_flag("--version", "fruitlink " FRUITLINK_VERSION);

  std::string size;
  bool headless = false;
  bool autoplay = false;
  bool startupTime = false;
  cli.add_option("--size", size, "Screen size the game sees, WIDTHxHEIGHT (default 540x960)");
  cli.add_flag("--fullscreen", options.fullscreen, "Fill the display");
  cli.add_flag("--headless", headless, "Run without a window or sound device (needs --script or --autoplay)");
  cli.add_option("--script", options.script, "Headless: the script of commands to run")
      ->check(CLI::ExistingFile);
  cli.add_option("--seed", options.seed, "Seed the random source (deterministic deals)");
  std::string clock;
  cli.add_option("--clock", clock,
                 "Start the game's local clock at \"YYYY-MM-DD hh:mm:ss\" (the daily puzzle's date; tests)");
  cli.add_option("--data-dir", options.dataDir, "Folder for the saved progress and the log");
  cli.add_option("--assets", options.assetsDir, "Folder of the baked assets");
  cli.add_option("--net-time-url", options.netTimeUrl,
                 "HTTPS address whose Date header gives the network time");
  cli.add_option("--language", options.language,
                 "Language of the game: zh-Hans, zh-Hant or en (default: the system's locale)")
      ->check(CLI::IsMember({"zh-Hans", "zh-Hant", "en"}));
  // The pointer is kept for needs() below, which makes --mode, --levels or --tap-delay without
  // --autoplay a parse error.
  CLI::Option* autoplayFlag =
      cli.add_flag("--autoplay", autoplay, "Let the game play itself from the menu through the levels");
  cli.add_option("--mode", options.autoplayMode, "Autoplay: the mode to play, 1 to 3 (default 1)")
      ->check(CLI::Range(1, 3))
      ->needs(autoplayFlag);
  cli.add_option("--levels", options.autoplayLevels, "Autoplay: how many levels to play (default 1)")
      ->check(CLI::Range(1, 1000))
      ->needs(autoplayFlag);
  cli.add_option("--tap-delay", options.tapDelay,
                 "Autoplay: seconds of game time between taps (default 0.35)")
      ->check(CLI::Range(0.0, 10.0))
      ->needs(autoplayFlag);
  cli.add_flag("--startup-time", startupTime,
               "Measure: start headless, print the milliseconds until the first menu frame is drawn, quit");
  CLI::App* rule =
      cli.add_subcommand("rule", "Answer link-rule queries: boards and queries on stdin, answers on stdout");

  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Help and version requests arrive as exceptions too; exit() prints their text and returns 0
    // for them, and a nonzero status for real errors.
    exitCode = cli.exit(e);
    return std::nullopt;
  }
  // An empty string means that no size was given, and the defaults of 540 and 960 stay.
  if (!size.empty() && !ParseSize(size, options.width, options.height)) {
    std::cerr << "--size: expected WIDTHxHEIGHT, for example 1080x1920\n";
    exitCode = 2;
    return std::nullopt;
  }
  if (!clock.empty()) {
    options.clock = platform::DateTime::Parse(clock);
    if (!options.clock) {
      std::cerr << "--clock: expected \"YYYY-MM-DD hh:mm:ss\" or YYYY-MM-DD, for example 2026-03-14\n";
      exitCode = 2;
      return std::nullopt;
    }
  }
  // The first match wins: the subcommand, then --startup-time, then --autoplay, then --headless.
  // With both --autoplay and --headless the mode is kAutoplay and options.headless carries the
  // second flag. When none is given, the mode keeps its default, kWindow.
  if (rule->parsed()) {
    options.mode = AppOptions::Mode::kRuleTool;
  } else if (startupTime) {
    options.mode = AppOptions::Mode::kStartupTime;
  } else if (autoplay) {
    if (!options.script.empty()) {
      std::cerr << "--autoplay plays by itself and takes no --script\n";
      exitCode = 2;
      return std::nullopt;
    }
    options.mode = AppOptions::Mode::kAutoplay;
    options.headless = headless;
  } else if (headless) {
    if (options.script.empty()) {
      std::cerr << "--headless needs --script FILE or --autoplay\n";
      exitCode = 2;
      return std::nullopt;
    }
    options.mode = AppOptions::Mode::kHeadless;
  }
  return options;
}

}  // namespace app

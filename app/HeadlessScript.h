#pragma once

#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace app {

// One line of a headless script.
struct ScriptCommand {
  enum class Kind {
    kWait,
    kFrames,
    kTap,
    kDown,
    kMove,
    kUp,
    kClick,
    kTapCell,
    kKey,
    kPad,
    kScene,
    kScreenshot,
    kDump,
    kQuit,
    kBackground,
    kWheel,
    kClock
  };
  Kind kind = Kind::kWait;
  int line = 0;
  double seconds = 0;
  int frames = 0;
  // Pixels with the origin at the top-left, as in a screenshot; cells for kTapCell; notches for kWheel
  // (in y, positive away from the player).
  float x = 0;
  float y = 0;
  // Object path (click), key name (key), pad button name (pad), scene name (scene), output file
  // (screenshot, dump) or local time "YYYY-MM-DD hh:mm:ss" (clock).
  std::string text;
};

// Reads a script, one command per line; blank lines and '#' comments are skipped. On the first line
// that is not a valid command it returns nothing and sets `error` to "line N: <what>".
std::optional<std::vector<ScriptCommand>> ParseScript(std::istream& in, std::string& error);

}  // namespace app

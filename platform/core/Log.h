#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One line of the log as tests and the state dump see it.
struct LogLine {
  enum class Level { kInfo, kError };
  Level level = Level::kInfo;
  std::string text;
};

// The engine-wide log: information and error lines to stderr, to an optional file and to an in-memory
// ring that tests and the state dump read. Lines are UTF-8.
class Log {
 public:
  static void Info(std::string_view text);
  static void Error(std::string_view text);

  // Also writes to this file from now on (appending); an unwritable path is reported and skipped.
  static void OpenFile(const std::string& path);
  // Turns the stderr copy on or off (tests keep it quiet).
  static void SetConsole(bool enabled);
  static void Flush();

  // The most recent lines, oldest first; at most kRetainedLines are kept.
  static std::vector<LogLine> Recent(std::size_t count = kRetainedLines);
  static void ClearRecent();
  // True if a retained line equals the text exactly.
  static bool Contains(std::string_view text);
  // Number of retained lines equal to the text.
  static int Count(std::string_view text);

  static constexpr std::size_t kRetainedLines = 2000;
};

}  // namespace platform

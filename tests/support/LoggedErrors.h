#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Log.h"

// The lines of a save folder's log file that report an error.
inline std::vector<std::string> LoggedErrors(const std::filesystem::path& saveDir) {
  std::vector<std::string> errors;
  std::ifstream log(saveDir / "fruitlink.log");
  for (std::string line; std::getline(log, line);) {
    if (line.find("] [error] ") != std::string::npos)
      errors.push_back(line);
  }
  return errors;
}

// The error lines among the last 50 the log holds in memory.
inline std::vector<std::string> RecentErrors() {
  std::vector<std::string> errors;
  for (const platform::LogLine& line : platform::Log::Recent(50)) {
    if (line.level == platform::LogLine::Level::kError)
      errors.push_back(line.text);
  }
  return errors;
}

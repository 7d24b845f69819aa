#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

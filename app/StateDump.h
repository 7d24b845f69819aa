#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace platform {
class Engine;
}

namespace app {

// The state of a running game as JSON, for headless scripts, tests and bug reports: the scene, frame
// count and time scale, the object tree, every stored preference, every sound source and the last 200
// log lines, plus the sections that parts of the game register.
class StateDump {
 public:
  using Section = std::function<nlohmann::json()>;

  // Adds or replaces a named section; its function runs at each dump.
  static void AddSection(const std::string& name, Section section);
  static nlohmann::json Build(platform::Engine& engine);
  // Writes the dump to a file; false (and an error line) when it cannot be written.
  static bool Write(platform::Engine& engine, const std::string& path);
};

}  // namespace app

#pragma once

#include <cstdint>
#include <string>

namespace platform {

// The current engine's preferences store for game code.
class Prefs {
 public:
  static void SetInt(const std::string& key, std::int32_t value);
  static std::int32_t GetInt(const std::string& key);
  static void SetString(const std::string& key, const std::string& value);
  static std::string GetString(const std::string& key);
};

}  // namespace platform

#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

// The current engine's preferences store for game code.
class Prefs {
 public:
  static void SetInt(const std::string& key, std::int32_t value);
  static std::int32_t GetInt(const std::string& key);
  static void SetString(const std::string& key, const std::string& value);
  static std::string GetString(const std::string& key);
  // Replaces the stored integer (0 when absent) by change(stored) in one step that no other copy of the
  // game can come between.
  static void UpdateInt(const std::string& key, const std::function<std::int32_t(std::int32_t)>& change);
  // Sets the integer and returns the value it replaced, in one step: of several copies of the game
  // setting it at once, one alone sees the old value.
  static std::int32_t ExchangeInt(const std::string& key, std::int32_t value);
  // False while the store cannot save what is set (a read-only or full disk); it keeps trying.
  static bool CanSave();
};

}  // namespace platform

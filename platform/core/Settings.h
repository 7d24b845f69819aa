#pragma once

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Math.h"

namespace platform {

// The settings of one component as written in a scene or template file. Getters return the fallback
// when the key is absent or has the wrong type, so a component reads what it needs and ignores the rest.
class Settings {
 public:
  Settings();
  explicit Settings(const nlohmann::json& values);

  bool Has(const std::string& key) const;
  bool GetBool(const std::string& key, bool fallback) const;
  int GetInt(const std::string& key, int fallback) const;
  float GetFloat(const std::string& key, float fallback) const;
  std::string GetString(const std::string& key, const std::string& fallback) const;
  // A vector written as [x, y] or [x, y, z]; a missing z keeps the fallback's.
  Vec3 GetVec3(const std::string& key, const Vec3& fallback) const;
  Vec2 GetVec2(const std::string& key, const Vec2& fallback) const;
  // A colour written as [r, g, b] or [r, g, b, a] in 0 … 1, or as "#rrggbb" / "#rrggbbaa".
  Color GetColor(const std::string& key, const Color& fallback) const;

  const nlohmann::json& Json() const { return *mValues; }

 private:
  std::shared_ptr<const nlohmann::json> mValues;
};

}  // namespace platform

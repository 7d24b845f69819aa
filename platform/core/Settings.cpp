/*
 * Typed look-ups over one immutable JSON value that copies of a Settings share through a shared
 * pointer. Each getter goes through Find, checks the stored JSON type before converting it, and
 * returns the caller's fallback on a mismatch, so nlohmann's throwing conversions are not reached
 * with a wrong type. Vectors and colours go through ReadNumbers or ParseHexColor, which report
 * failure by returning false.
 */
#include "platform/core/Settings.h"

#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

namespace platform {

namespace {

using nlohmann::json;

// One empty object serves every default-constructed Settings, so the getters can dereference
// mValues without a null check.
const std::shared_ptr<const json>& EmptyObject() {
  static const std::shared_ptr<const json> empty = std::make_shared<const json>(json::object());
  return empty;
}

// The value under a key, or null when the settings are not an object or lack the key.
const json* Find(const json& values, const std::string& key) {
  if (!values.is_object())
    return nullptr;
  const auto it = values.find(key);
  return it == values.end() ? nullptr : &*it;
}

// Reads an array of exactly count numbers; on false the output is untouched.
bool ReadNumbers(const json& value, float* out, std::size_t count) {
  if (!value.is_array() || value.size() != count)
    return false;
  // Checks all items before the first write, so a bad last item cannot leave the output half
  // filled.
  for (const json& item : value) {
    if (!item.is_number())
      return false;
  }
  for (std::size_t i = 0; i < count; ++i)
    out[i] = value[i].get<float>();
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

bool ParseHexColor(const std::string& text, Color& out) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
    return false;
  float channels[4] = {1, 1, 1, 1};
  // Pair i sits at 1 + 2i and 2 + 2i: seven characters give three channels and leave alpha at 1,
  // nine give four.
  for (std::size_t i = 0; 1 + 2 * i < text.size(); ++i) {
    const int high = HexDigit(text[1 + 2 * i]);
    const int low = HexDigit(text[2 + 2 * i]);
    if (high < 0 || low < 0)
      return false;
    // For "80" this is 8 * 16 + 0 = 128, and 128 / 255 is about 0.502.
    channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
  }
  out = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}

}  // namespace

Settings::Settings() : mValues(EmptyObject()) {}

Settings::Settings(const nlohmann::json& values) : mValues(std::make_shared<const json>(values)) {}

bool Settings::Has(const std::string& key) const {
  return Find(*mValues, key) != nullptr;
}

bool Settings::GetBool(const std::string& key, bool fallback) const {
  const json* value = Find(*mValues, key);
  return value && value->is_boolean() ? value->get<bool>() : fallback;
}

int Settings::GetInt(const std::string& key, int fallback) const {
  const json* value = Find(*mValues, key);
  if (!value)
    return fallback;
  // Must come before the signed case: is_number_integer is also true for unsigned values, and one
  // above the int64 range would turn negative there. 3000000000 exceeds int's 2147483647 and
  // yields the fallback.
  if (value->is_number_unsigned()) {
    const auto v = value->get<std::uint64_t>();
    return v <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()) ? static_cast<int>(v) : fallback;
  }
  if (value->is_number_integer()) {
    const auto v = value->get<std::int64_t>();
    return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max() ? static_cast<int>(v)
                                                                                        : fallback;
  }
  // Numbers written with a fraction end here, even 3.0; they are not rounded.
  return fallback;
}

float Settings::GetFloat(const std::string& key, float fallback) const {
  const json* value = Find(*mValues, key);
  // is_number also accepts integers, so 2 reads as 2.0.
  return value && value->is_number() ? value->get<float>() : fallback;
}

std::string Settings::GetString(const std::string& key, const std::string& fallback) const {
  const json* value = Find(*mValues, key);
  return value && value->is_string() ? value->get<std::string>() : fallback;
}

Vec3 Settings::GetVec3(const std::string& key, const Vec3& fallback) const {
  const json* value = Find(*mValues, key);
  if (!value)
    return fallback;
  float xyz[3] = {fallback.x, fallback.y, fallback.z};
  // The lengths exclude each other. With [5, 6] the first call succeeds and xyz[2] keeps the
  // fallback's z.
  if (!ReadNumbers(*value, xyz, 2) && !ReadNumbers(*value, xyz, 3))
    return fallback;
  return {xyz[0], xyz[1], xyz[2]};
}

Vec2 Settings::GetVec2(const std::string& key, const Vec2& fallback) const {
  const json* value = Find(*mValues, key);
  float xy[2] = {fallback.x, fallback.y};
  if (!value || !ReadNumbers(*value, xy, 2))
    return fallback;
  return {xy[0], xy[1]};
}

Color Settings::GetColor(const std::string& key, const Color& fallback) const {
  const json* value = Find(*mValues, key);
  if (!value)
    return fallback;
  Color color;
  if (value->is_string())
    return ParseHexColor(value->get_ref<const std::string&>(), color) ? color : fallback;
  // Three channels mean an opaque colour, as "#rrggbb" does.
  float rgba[4] = {1, 1, 1, 1};
  if (!ReadNumbers(*value, rgba, 3) && !ReadNumbers(*value, rgba, 4))
    return fallback;
  return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

}  // namespace platform

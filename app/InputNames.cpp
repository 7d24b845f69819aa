/*
 * Looks up the key and pad button names of headless scripts in two fixed tables. The tables are
 * separate because some names are in both: "a" and "up" mean a keyboard key in one and a
 * controller button in the other.
 */
#include "app/InputNames.h"

#include <map>

namespace app {

// The match is exact and case-sensitive: "up" is found, "Up" gives nullopt, and the caller has to
// handle that.
std::optional<platform::Key> KeyByName(const std::string& name) {
  using platform::Key;
  static const std::map<std::string, Key> kKeys = {
      {"up", Key::kUp},       {"down", Key::kDown},   {"left", Key::kLeft}, {"right", Key::kRight},
      {"w", Key::kW},         {"a", Key::kA},         {"s", Key::kS},       {"d", Key::kD},
      {"enter", Key::kEnter}, {"space", Key::kSpace}, {"p", Key::kP},       {"m", Key::kM},
      {"1", Key::k1},         {"2", Key::k2},         {"3", Key::k3},       {"4", Key::k4}};
  const auto it = kKeys.find(name);
  // The value is wrapped in an optional because the two branches of the conditional need a common
  // type, which a bare Key and nullopt do not have.
  return it != kKeys.end() ? std::optional(it->second) : std::nullopt;
}

// Works like KeyByName. The D-pad and the left stick have names of their own, so "left" and
// "stickleft" give different buttons.
std::optional<platform::PadButton> PadButtonByName(const std::string& name) {
  using platform::PadButton;
  static const std::map<std::string, PadButton> kButtons = {{"a", PadButton::kA},
                                                            {"b", PadButton::kB},
                                                            {"x", PadButton::kX},
                                                            {"y", PadButton::kY},
                                                            {"start", PadButton::kStart},
                                                            {"back", PadButton::kBack},
                                                            {"lb", PadButton::kLeftShoulder},
                                                            {"rb", PadButton::kRightShoulder},
                                                            {"up", PadButton::kDpadUp},
                                                            {"down", PadButton::kDpadDown},
                                                            {"left", PadButton::kDpadLeft},
                                                            {"right", PadButton::kDpadRight},
                                                            {"stickup", PadButton::kStickUp},
                                                            {"stickdown", PadButton::kStickDown},
                                                            {"stickleft", PadButton::kStickLeft},
                                                            {"stickright", PadButton::kStickRight}};
  const auto it = kButtons.find(name);
  return it != kButtons.end() ? std::optional(it->second) : std::nullopt;
}

}  // namespace app

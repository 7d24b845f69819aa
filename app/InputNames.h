#pragma once

#include <optional>
#include <string>

#include "platform/input/Keys.h"

namespace app {

// The names of keys and pad buttons in headless scripts: "up", "w", "enter", "space", "p", "m", "1" …
// for keys; "a", "b", "x", "y", "start", "back", "lb", "rb", "up", "down", "left", "right" (the D-pad)
// and "stickup", "stickdown", "stickleft", "stickright" (left-stick pushes) for the pad.
std::optional<platform::Key> KeyByName(const std::string& name);
std::optional<platform::PadButton> PadButtonByName(const std::string& name);

}  // namespace app

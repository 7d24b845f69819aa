#pragma once

#include <optional>

#include "platform/input/InputEvent.h"

union SDL_Event;

namespace platform {

// Turns SDL's events into the engine's input events for a screen of the given size in pixels. Mouse
// events that SDL made up from touches are dropped (the touches already count); fingers that SDL made
// up from the mouse are kept and marked. Window and application events that mean the game left the
// foreground become one event of their own.
class SdlEvents {
 public:
  static std::optional<InputEvent> Translate(const SDL_Event& event, int screenWidth, int screenHeight);
};

}  // namespace platform

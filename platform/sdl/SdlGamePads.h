#pragma once

#include <memory>
#include <vector>

#include "platform/input/InputEvent.h"
#include "platform/input/Keys.h"

union SDL_Event;

namespace platform {

// SDL's game controllers as engine input: starts SDL's controller support, opens every controller that
// is plugged in (at start or later) and closes it when it goes, and turns button presses and left-stick
// pushes into kPadButtonDown events. A virtual controller can stand in for a real one (scripted runs).
// Without controller support nothing is reported and the game plays on with keys and pointers.
class SdlGamePads {
 public:
  SdlGamePads();
  ~SdlGamePads();
  SdlGamePads(const SdlGamePads&) = delete;
  SdlGamePads& operator=(const SdlGamePads&) = delete;

  bool Ok() const;
  // The engine events one SDL event makes; plugging and unplugging are handled here and logged.
  std::vector<InputEvent> Translate(const SDL_Event& event);
  // Controllers open now.
  int Count() const;

  // Plugs in the virtual controller once; false (and an error line) when SDL cannot make one.
  bool AttachVirtual();
  // Unplugs the virtual controller, if plugged in.
  void DetachVirtual();
  // Holds (true) or lets go of a button of the virtual controller; a stick push deflects the left stick
  // fully that way, letting go centres it. The change arrives with the next SDL events.
  bool SetVirtual(PadButton button, bool held);

 private:
  struct Impl;
  std::unique_ptr<Impl> mImpl;
};

}  // namespace platform

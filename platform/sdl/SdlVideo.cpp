#include "platform/sdl/SdlVideo.h"

#include <string>

#include <SDL.h>

#include "platform/core/Log.h"

namespace platform {

namespace {
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
}  // namespace

SdlVideo::SdlVideo(bool headless) : mHeadless(headless) {
  // The driver is chosen when video starts; a hint set later has no effect.
  if (headless && SDL_WasInit(SDL_INIT_VIDEO) == 0) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    mSetDriver = true;
  }
  if (SDL_InitSubSystem(kSubsystems) != 0) {
    Log::Error(std::string("SDL video could not start: ") + SDL_GetError());
    if (mSetDriver)
      SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    return;
  }
  mOk = true;
}

SdlVideo::~SdlVideo() {
  if (mOk)
    SDL_QuitSubSystem(kSubsystems);
  // A later window in the same process should get the real driver again.
  if (mSetDriver && SDL_WasInit(SDL_INIT_VIDEO) == 0)
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
}

}  // namespace platform

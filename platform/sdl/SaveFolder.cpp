/*
 * Picks the save path, which ends in a separator either way, so that a file name can be appended
 * directly.
 */
#include "platform/sdl/SaveFolder.h"

#include <SDL.h>

#include <filesystem>
#include <memory>

#include "platform/core/Log.h"

namespace platform {

std::string DefaultSaveFolder() {
  std::unique_ptr<char, void (*)(void*)> path(SDL_GetPrefPath("fruitlink", "fruitlink"), SDL_free);
  if (path)
    return path.get();
  Log::Error(std::string("No per-user save folder (") + SDL_GetError() + "); saving in ./save.");
  // A failure here is not reported; the path is returned regardless.
  std::error_code ignored;
  std::filesystem::create_directories("save", ignored);
  return "save/";
}

}  // namespace platform

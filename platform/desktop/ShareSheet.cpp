/*
 * Shares text by copying it to SDL's clipboard, which needs SDL's video subsystem; a failure is
 * logged and returns kNone.
 */
#include "platform/core/ShareSheet.h"

#include <SDL.h>

#include "platform/core/Log.h"

namespace platform {

ShareSheet::Via ShareSheet::Share(const std::string& text) {
  if (SDL_SetClipboardText(text.c_str()) != 0) {
    Log::Error(std::string("The text could not be put on the clipboard: ") + SDL_GetError());
    return Via::kNone;
  }
  return Via::kClipboard;
}

}  // namespace platform

#pragma once

#include "platform/core/Engine.h"

// Engine options for a screen of the given size in pixels.
inline platform::EngineOptions ScreenOptions(int width, int height) {
  platform::EngineOptions options;
  options.screenWidth = width;
  options.screenHeight = height;
  return options;
}

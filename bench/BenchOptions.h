#pragma once

#include "platform/core/Engine.h"

// An engine over the built assets for a screen of this size, with a fixed seed so that runs deal alike.
inline platform::EngineOptions BenchEngineOptions(int width, int height) {
  platform::EngineOptions options;
  options.screenWidth = width;
  options.screenHeight = height;
  options.assetsDir = FRUITLINK_ASSETS_DIR;
  options.seed = 7;
  return options;
}

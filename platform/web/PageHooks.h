#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "platform/core/Math.h"

namespace platform::web {

// Makes `Module.fruitlinkState()` return the object that `stateJson` writes, parsed.
void ExportStateHook(std::function<std::string()> stateJson);

// performance.now(): milliseconds since the page's navigation started.
double PageNowMs();

// Sets a mark on the page's performance timeline ("fruitlink:" and the name), for the start-up's steps.
void MarkStep(const char* name);

// The bytes malloc hands out now, and the size of the WebAssembly memory holding them.
std::size_t HeapInUse();
std::size_t MemorySize();

// A point of the game's screen (pixels, origin top-left, `screenWidth` x `screenHeight` letterboxed in
// the canvas) in CSS pixels from the canvas's top-left.
Vec2 ScreenToPage(Vec2 screen, int screenWidth, int screenHeight);

}  // namespace platform::web

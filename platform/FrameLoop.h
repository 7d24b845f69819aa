#pragma once

#include <functional>

namespace platform {

class Engine;

// Runs frames on the wall clock at the engine's target frame rate until `keepRunning` says stop.
// Vertical sync is off, so the loop sleeps until the next frame is due rather than spinning.
void RunFrameLoop(Engine& engine, const std::function<bool()>& keepRunning);

}  // namespace platform

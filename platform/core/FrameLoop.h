#pragma once

#include <functional>

namespace platform {

class Engine;

// Runs frames on the wall clock at the engine's target frame rate until `keepRunning` says stop, and
// tells `afterFrame` (when given) each frame's own work (update and drawing) in milliseconds. On the desktop
// it returns when the loop ends; vertical sync is off, so it sleeps until the next frame is due rather than
// spinning. In the browser it hands the frames to the page's animation frames, stepping on those a FramePacer
// picks, and returns at once: the engine and what the functions capture must then live on after the call.
void RunFrameLoop(Engine& engine, const std::function<bool()>& keepRunning,
                  const std::function<void(double workMs)>& afterFrame = {});

}  // namespace platform

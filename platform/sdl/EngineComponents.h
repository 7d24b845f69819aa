#pragma once

namespace platform {

// Registers the engine's own components under their type names for scene and template files.
void RegisterEngineComponents();

}  // namespace platform

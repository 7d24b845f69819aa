#pragma once

#include "app/AppOptions.h"

namespace app {

// The scene the game opens with.
inline constexpr const char* kFirstScene = "Loading";

// Runs the game: in a window on the wall clock until it quits, or headless through a script.
// Returns the process's exit status.
int RunGame(const AppOptions& options);

}  // namespace app

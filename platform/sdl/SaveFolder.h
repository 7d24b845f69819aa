#pragma once

#include <string>

namespace platform {

// The per-user folder for saves and logs (SDL's preference folder), created if missing; the current
// folder's "save" when the system offers none.
std::string DefaultSaveFolder();

}  // namespace platform

#pragma once

#include <string>

namespace platform {

// Makes a write to the store file at `path` durable where the platform needs a step of its own for it:
// the browser copies its save folder into persistent storage; on the desktop the write already is.
void StoreWritten(const std::string& path);

}  // namespace platform

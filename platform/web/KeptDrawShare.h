#pragma once

#include <string>

namespace platform::web {

// The drawn share a visit ended with, for the next visit of this page: an item of the page's
// localStorage beside the game's own store, since it belongs to the device and not to the player.
namespace KeptDrawShare {

// What was kept; empty when nothing was or the storage cannot be read.
std::string Read();
// Keeps `saved`; a refusal is logged and costs only the next visit's finding out again.
void Write(const std::string& saved);

}  // namespace KeptDrawShare

}  // namespace platform::web

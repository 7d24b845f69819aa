#pragma once

#include <chrono>

namespace platform {

// The moment the next frame is due, for a loop that paces itself by sleeping (vertical sync off): a
// frame after the last one was due, or at once when that moment has already passed. A late frame is
// followed at once, never after a whole further frame, and frames lost to a stall are not rushed to
// catch up.
std::chrono::steady_clock::time_point NextFrameDue(std::chrono::steady_clock::time_point lastDue,
                                                   std::chrono::steady_clock::duration frame,
                                                   std::chrono::steady_clock::time_point now);

}  // namespace platform

/*
 * Picks the later of now and one frame after the last due moment: with 16 ms frames last due at
 * 100, a call at 110 gives 116 and one at 150 gives 150.
 */
#include "platform/core/FramePacing.h"

namespace platform {

std::chrono::steady_clock::time_point NextFrameDue(std::chrono::steady_clock::time_point lastDue,
                                                   std::chrono::steady_clock::duration frame,
                                                   std::chrono::steady_clock::time_point now) {
  const std::chrono::steady_clock::time_point next = lastDue + frame;
  return next < now ? now : next;
}

}  // namespace platform

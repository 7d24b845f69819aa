#pragma once

namespace platform {

// Seconds of sound rendered so far by a device; stand-in voices measure their play position against it.
struct PlaybackClock {
  double seconds = 0;
};

}  // namespace platform

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/core/FramePacing.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Frames at 60 a second: each row says when the last frame was due and when its work ended, in
// milliseconds from the start, and when the next one should begin.
TEST(FramePacing, KeepsTheBeatAndFollowsALateFrameAtOnce) {
  struct Case {
    std::string what;
    double lastDue;
    double now;
    double next;
  };
  const std::vector<Case> cases{
      {"work done early waits for the next beat", 0, 5, 16.667},
      {"work done just in time", 0, 16.6, 16.667},
      {"a frame over by a millisecond starts the next at once", 0, 17.667, 17.667},
      {"seventeen milliseconds of work on a late beat", 17.667, 34.667, 34.667},
      {"a stall is not caught up", 0, 500, 500},
      {"a frame that began late keeps its own beat when it finishes early", 17.667, 20, 34.333},
  };
  const Clock::duration frame =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60));
  const Clock::time_point start{};
  const auto at = [&](double ms) {
    return start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(ms));
  };
  for (const Case& c : cases) {
    const Clock::time_point next = platform::NextFrameDue(at(c.lastDue), frame, at(c.now));
    const double nextMs = std::chrono::duration<double, std::milli>(next - start).count();
    EXPECT_NEAR(nextMs, c.next, 0.001) << c.what;
  }
}

}  // namespace

#include "platform/core/FramePacer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace {

using platform::FramePacer;

struct Steps {
  int frames = 0;
  int steps = 0;
  double covered = 0;  // the seconds all steps covered together
  double first = 0;
  double last = 0;  // the time of the last step
  std::vector<double> elapsed;
};

// A display's frames `hz` a second for `seconds` from `start`, each shown up to `jitterMs` early or late
// (a fixed pseudo-random pattern), offered to one pacer aiming at `target`.
Steps Display(double hz, double jitterMs, double seconds, int target = 60, double start = 100) {
  FramePacer pacer;
  Steps run;
  std::uint32_t seed = 12345;
  for (int k = 0; k / hz < seconds; ++k) {
    seed = seed * 1664525u + 1013904223u;
    const double jitter = (static_cast<double>(seed >> 8) / (1u << 24) * 2 - 1) * jitterMs / 1000;
    const double now = start + k / hz + jitter;
    ++run.frames;
    if (const std::optional<double> elapsed = pacer.Frame(now, target)) {
      if (run.steps++ == 0)
        run.first = now;
      run.covered += *elapsed;
      run.last = now;
      run.elapsed.push_back(*elapsed);
    }
  }
  return run;
}

TEST(FramePacer, StepsAtTheTargetRateOnFasterDisplays) {
  struct Case {
    double hz;
    double jitterMs;
    double seconds = 10;
    double start = 100;
  };
  // Phones' refresh rates, a timer-driven frame source's irregular beat, displays just above the target,
  // and long runs that would show a schedule drifting off the target, one in a page open for a day.
  const Case cases[] = {
      {90, 0.5}, {120, 0.5}, {144, 0.5}, {90, 3},    {120, 2},           {144, 1.5},
      {75, 2},   {66, 1},    {64, 0.5},  {240, 0.3}, {119.88, 0.5, 600}, {144, 1, 600, 86400}};
  for (const Case& c : cases) {
    const Steps run = Display(c.hz, c.jitterMs, c.seconds, 60, c.start);
    const double rate = (run.steps - 1) / (run.last - run.first);
    EXPECT_NEAR(rate, 60, 0.5) << c.hz << " Hz, jitter " << c.jitterMs << " ms";
    // The game's clock follows the wall clock: the steps cover the time between the first and the last.
    EXPECT_NEAR(run.covered, run.last - run.first, 1e-6) << c.hz << " Hz";
  }
}

TEST(FramePacer, MissedFramesNeitherSpeedTheGameUpNorAreMadeUpFor) {
  // For a sixth of every second the page misses every other frame (a busy main thread): the game steps
  // on what comes, at most at its rate, and does not rush to catch up afterwards.
  for (const double hz : {90.0, 120.0, 144.0}) {
    FramePacer pacer;
    int steps = 0;
    double first = 0;
    double last = 0;
    for (int k = 0; k < 10 * hz; ++k) {
      if (k % static_cast<int>(hz) < hz / 6 && k % 2 == 1)
        continue;
      const double now = 3 + k / hz;
      if (pacer.Frame(now, 60)) {
        if (steps++ == 0)
          first = now;
        last = now;
      }
    }
    const double possible = 60 * 5 / 6.0 + std::min(60.0, hz / 2) / 6;
    EXPECT_NEAR((steps - 1) / (last - first), possible, 0.6) << hz << " Hz";
  }
}

TEST(FramePacer, AllTheFramesComingAgainAfterASlowSpellDoNotEachStep) {
  // The page saw every fourth frame of a 120 Hz display for a second, then sees them all: the pacer still
  // takes the display for a slow one for a few frames, but steps on every other frame only.
  FramePacer pacer;
  double now = 7;
  for (int k = 0; k < 30; ++k, now += 4.0 / 120)
    pacer.Frame(now, 60);
  int steps = 0;
  for (int k = 0; k < 12; ++k)
    steps += pacer.Frame(now += 1.0 / 120, 60).has_value();
  EXPECT_LE(steps, 7);
}

TEST(FramePacer, StepsOnEveryFrameOfADisplayNoFasterThanTheTarget) {
  struct Case {
    double hz;
    double jitterMs;
  };
  // A display a little off 60 Hz must not drop a frame now and then; a battery saver's 30 Hz steps on real
  // time.
  const Case cases[] = {{60, 0}, {60, 1.5}, {59.94, 1}, {60.5, 1}, {61, 1}, {30, 1}, {24, 0.5}};
  for (const Case& c : cases) {
    const Steps run = Display(c.hz, c.jitterMs, 10);
    EXPECT_EQ(run.steps, run.frames) << c.hz << " Hz, jitter " << c.jitterMs << " ms";
    EXPECT_EQ(run.elapsed.front(), 0) << c.hz << " Hz";
    for (std::size_t k = 1; k < run.elapsed.size(); ++k)
      ASSERT_NEAR(run.elapsed[k], 1 / c.hz, 2 * c.jitterMs / 1000 + 1e-9) << c.hz << " Hz, step " << k;
  }
}

TEST(FramePacer, FollowsTheTargetRateThatTheGameSets) {
  const Steps half = Display(60, 0.5, 10, 30);
  EXPECT_NEAR((half.steps - 1) / (half.last - half.first), 30, 0.3);
  const Steps fast = Display(144, 0.5, 10, 120);
  EXPECT_NEAR((fast.steps - 1) / (fast.last - fast.first), 120, 1);
}

TEST(FramePacer, AfterAStallStepsOnceAndDoesNotCatchUp) {
  FramePacer pacer;
  double now = 10;
  for (int k = 0; k < 120; ++k, now += 1.0 / 120)
    pacer.Frame(now, 60);
  now += 0.5;
  const std::optional<double> afterStall = pacer.Frame(now, 60);
  ASSERT_TRUE(afterStall);
  EXPECT_NEAR(*afterStall, 0.5 + 1.0 / 120, 1.0 / 120);
  // The next half second at 120 Hz holds 30 steps, not the 30 missed ones on top.
  int steps = 0;
  for (int k = 0; k < 60; ++k)
    steps += pacer.Frame(now += 1.0 / 120, 60).has_value();
  EXPECT_NEAR(steps, 30, 1);
}

TEST(FramePacer, AStepRunNowCountsInTheSchedule) {
  FramePacer pacer;
  double now = 5;
  for (int k = 0; k < 60; ++k, now += 1.0 / 120)
    pacer.Frame(now, 60);
  // Hidden between two frames: the forced step covers the time since the last, and the next frame, a
  // display frame later, waits for its interval.
  const double forced = pacer.StepNow(now, 60);
  EXPECT_GT(forced, 0);
  EXPECT_LE(forced, 1.0 / 60 + 1e-9);
  EXPECT_FALSE(pacer.Frame(now + 1.0 / 120, 60));
  const std::optional<double> next = pacer.Frame(now + 2.0 / 120, 60);
  ASSERT_TRUE(next);
  EXPECT_NEAR(*next, 1.0 / 60, 1e-9);
}

}  // namespace

/*
 * Checks a settable local clock: a set time reads back at once and then advances with the time
 * stepped through an Engine, while clearing it hands readings back to the system clock. The set
 * time is static state, so the fixture clears it after each test.
 */
#include "platform/core/LocalClock.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"

using namespace platform;

namespace {

class LocalClockTest : public ::testing::Test {
 protected:
  void TearDown() override { LocalClock::Set(std::nullopt); }
};

TEST_F(LocalClockTest, ASetTimeRunsOnWithTheEnginesRealTimeNotItsGameTime) {
  Engine engine{EngineOptions{}};
  engine.Step(1.0 / 60);
  LocalClock::Set(DateTime(2026, 3, 14, 23, 59, 50));
  EXPECT_EQ(LocalClock::Now().ToString(), "2026-03-14 23:59:50");
  // Paused game time does not hold the clock back.
  engine.GetClock().timeScale = 0;
  // 721 frames of 1/60 s make just over 12 s. The extra frame keeps rounding in the sum from
  // leaving the reading at 00:00:01.
  for (int frame = 0; frame < 12 * 60 + 1; ++frame)
    engine.Step(1.0 / 60);
  EXPECT_EQ(LocalClock::Now().ToString(), "2026-03-15 00:00:02");
}

TEST_F(LocalClockTest, ATimeSetBeforeTheEngineStartsRunningWithIt) {
  LocalClock::Set(DateTime(2026, 1, 31, 12, 0, 0));
  EXPECT_EQ(LocalClock::Now().ToString(), "2026-01-31 12:00:00");
  Engine engine{EngineOptions{}};
  // It runs from its first reading with the engine.
  EXPECT_EQ(LocalClock::Now().ToString(), "2026-01-31 12:00:00");
  for (int frame = 0; frame < 5 * 60 + 1; ++frame)
    engine.Step(1.0 / 60);
  EXPECT_EQ(LocalClock::Now().ToString(), "2026-01-31 12:00:05");
}

TEST_F(LocalClockTest, WithoutASetTimeItIsTheSystemsLocalClock) {
  LocalClock::Set(DateTime(2001, 1, 1, 0, 0, 0));
  LocalClock::Set(std::nullopt);
  // The reading is bracketed by two system readings because its exact value cannot be known.
  const DateTime before = DateTime::Now();
  const DateTime now = LocalClock::Now();
  EXPECT_LE(before, now);
  EXPECT_LE(now, DateTime::Now());
}

}  // namespace

/*
 * Checks that a fixed-size record of frame times keeps the newest kCapacity values and returns
 * them oldest first, while its count goes on growing with each one added.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/FrameTimes.h"

namespace {

using platform::FrameTimes;

TEST(FrameTimes, KeepsTheMostRecentFramesOldestFirst) {
  struct Case {
    std::size_t added;
    double first;
  };
  // Below, at and past the capacity, and past it by more than one full turn.
  const Case cases[] = {{3, 0},
                        {FrameTimes::kCapacity, 0},
                        {FrameTimes::kCapacity + 7, 7},
                        {3 * FrameTimes::kCapacity + 1, 2 * FrameTimes::kCapacity + 1}};
  for (const Case& c : cases) {
    FrameTimes times;
    // Each value is its own position in the order of adding, so after kCapacity + 7 additions the
    // oldest one kept must be 7.
    for (std::size_t i = 0; i < c.added; ++i)
      times.Add(static_cast<double>(i));
    const std::vector<double> recent = times.Recent();
    const std::size_t held = c.added < FrameTimes::kCapacity ? c.added : FrameTimes::kCapacity;
    ASSERT_EQ(recent.size(), held) << c.added;
    EXPECT_EQ(times.Count(), c.added);
    for (std::size_t i = 0; i < held; ++i)
      ASSERT_EQ(recent[i], c.first + static_cast<double>(i)) << c.added << " at " << i;
  }
}

}  // namespace

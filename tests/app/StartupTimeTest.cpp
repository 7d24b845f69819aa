#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/app/AutoPlayRun.h"

namespace {

// The measuring mode reaches the menu, draws it and reports the time it took.
TEST(StartupTime, ReportsTheFirstDrawnMenuFrame) {
  autoplay::AutoPlayRun device;
  const autoplay::RunResult run = device.Run("--startup-time", 120);
  ASSERT_EQ(run.status, 0) << run.output << run.errors;
  double milliseconds = -1;
  int consumed = 0;
  ASSERT_EQ(std::sscanf(run.output.c_str(), "first menu frame drawn %lf ms after start\n%n", &milliseconds,
                        &consumed),
            1)
      << run.output;
  EXPECT_EQ(consumed, static_cast<int>(run.output.size())) << run.output;
  EXPECT_GT(milliseconds, 0);
  EXPECT_EQ(device.LoggedErrors(), std::vector<std::string>());
}

}  // namespace

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/app/AutoPlayRun.h"

namespace {

using autoplay::LevelLine;
using autoplay::ParseLevelLine;

// Far beyond a few levels even in a sanitizer build; a hung run fails instead of hanging the suite.
constexpr int kTimeoutSeconds = 300;

struct AutoPlayCase {
  std::string args;
  int mode;
  // The level number each level line names, in order.
  std::vector<int> levels;
  bool won;
  // The stored progress of the mode afterwards; no finished level is stored before the first win.
  std::optional<int> finished;
  int unlocked;
};

void PrintTo(const AutoPlayCase& pCase, std::ostream* pOut) {
  *pOut << pCase.args;
}

class AutoPlay : public ::testing::TestWithParam<AutoPlayCase> {
 protected:
  autoplay::AutoPlayRun mRun;
};

// From a fresh install the player goes through the menu, plays each level and goes on from the game-over
// panel: the next level after a win, the same one again after a loss. What it stores is what a player's
// wins would store.
TEST_P(AutoPlay, PlaysTheLevelsThroughThePanelsAndStoresTheProgress) {
  const AutoPlayCase& c = GetParam();
  const autoplay::RunResult run = mRun.Run(c.args, kTimeoutSeconds);
  const std::string& output = run.output;
  ASSERT_EQ(run.status, 0) << output;

  std::vector<LevelLine> levels;
  const std::vector<std::string> all = autoplay::Lines(output);
  double playSeconds = 0;
  for (const std::string& line : all) {
    const std::optional<LevelLine> level = ParseLevelLine(line);
    if (!level)
      continue;
    const std::size_t index = levels.size();
    EXPECT_EQ(level->mode, c.mode) << line;
    if (index < c.levels.size()) {
      EXPECT_EQ(level->level, c.levels[index]) << line;
    }
    EXPECT_EQ(level->outcome, c.won ? "won" : "lost") << line;
    if (c.won) {
      EXPECT_GE(level->stars, 1) << line;
      EXPECT_GT(level->score, 0) << line;
    } else {
      EXPECT_EQ(level->stars, 0) << line;
    }
    EXPECT_GT(level->seconds, 1.0) << line;
    playSeconds += level->seconds;
    levels.push_back(*level);
  }
  ASSERT_EQ(levels.size(), c.levels.size()) << output;

  const std::size_t n = c.levels.size();
  std::ostringstream summary;
  summary << "autoplay: " << n << " levels, " << (c.won ? n : 0) << " won, " << (c.won ? 0 : n)
          << " lost, play time ";
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(all.back().rfind(summary.str(), 0), 0U) << output;
  const std::string total = all.back().substr(summary.str().size());
  EXPECT_NEAR(std::stod(total), playSeconds, 0.05 * static_cast<double>(n) + 0.05) << all.back();

  const std::map<std::string, long long> stored = mRun.StoredNumbers();
  const std::string mode = "kMode" + std::to_string(c.mode);
  if (c.finished) {
    ASSERT_TRUE(stored.count(mode + "MaxFinishLevelKey")) << "nothing finished was stored";
    EXPECT_EQ(stored.at(mode + "MaxFinishLevelKey"), *c.finished);
  } else {
    EXPECT_FALSE(stored.count(mode + "MaxFinishLevelKey"));
  }
  ASSERT_TRUE(stored.count(mode + "MaxLevelKey"));
  EXPECT_EQ(stored.at(mode + "MaxLevelKey"), c.unlocked);
  for (int other = 1; other <= 3; ++other) {
    if (other != c.mode) {
      EXPECT_FALSE(stored.count("kMode" + std::to_string(other) + "MaxLevelKey")) << "mode " << other;
    }
  }
  EXPECT_EQ(mRun.LoggedErrors(), std::vector<std::string>());
}

INSTANTIATE_TEST_SUITE_P(
    , AutoPlay,
    ::testing::Values(
        AutoPlayCase{"--autoplay --headless --mode 1 --levels 2 --seed 5", 1, {1, 2}, true, 2, 3},
        AutoPlayCase{"--autoplay --headless --mode 3 --levels 1 --seed 5", 3, {1}, true, 1, 2},
        // Ten seconds between taps runs the first mode's clock out: lost, and retried.
        AutoPlayCase{
            "--autoplay --headless --levels 2 --tap-delay 10 --seed 5", 1, {1, 1}, false, std::nullopt, 1}));

// Options that make no sense stop the program before it plays, with an error that names the option.
TEST(AutoPlayOptions, RejectsMisusedOptions) {
  struct Misuse {
    std::string args;
    std::string message;
  };
  const std::vector<Misuse> cases = {
      {"--autoplay --mode 4", "--mode: Value 4 not in range 1 to 3"},
      {"--autoplay --mode 0", "--mode: Value 0 not in range 1 to 3"},
      {"--autoplay --levels 0", "--levels: Value 0 not in range"},
      {"--autoplay --tap-delay -1", "--tap-delay: Value -1 not in range"},
      {"--mode 2", "--mode requires --autoplay"},
      {"--levels 3", "--levels requires --autoplay"},
      {"--autoplay --script " FRUITLINK_BINARY, "--autoplay plays by itself and takes no --script"},
  };
  autoplay::AutoPlayRun device;
  for (const Misuse& misuse : cases) {
    const autoplay::RunResult run = device.Run("--headless " + misuse.args, kTimeoutSeconds);
    const std::string text = run.output + run.errors;
    // Not killed by a signal or the time-out: the program ended by itself.
    ASSERT_LT(run.status, 124) << misuse.args;
    EXPECT_NE(run.status, 0) << misuse.args;
    EXPECT_NE(text.find(misuse.message), std::string::npos) << misuse.args << "\n" << text;
  }
}

}  // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/app/AutoPlayRun.h"

namespace {

using autoplay::LevelLine;

// A few levels per mode by default; FRUITLINK_LONG=1 makes it the long soak, meant for the sanitizer build.
int LevelsPerMode() {
  const char* longRun = std::getenv("FRUITLINK_LONG");
  return longRun != nullptr && std::string(longRun) == "1" ? 100 : 3;
}

// A sanitizer build plays a level in well under a second; a run past this is stuck.
int TimeoutSeconds(int levels) {
  return 60 + 10 * levels;
}

// A mode's stored record; a key the game never wrote is empty.
struct Progress {
  std::optional<long long> finished;
  std::optional<long long> unlocked;
  bool operator==(const Progress&) const = default;
};

void PrintTo(const Progress& pProgress, std::ostream* pOut) {
  const auto print = [pOut](const std::optional<long long>& value) {
    if (value)
      *pOut << *value;
    else
      *pOut << "none";
  };
  *pOut << "finished ";
  print(pProgress.finished);
  *pOut << ", unlocked ";
  print(pProgress.unlocked);
}

Progress StoredProgress(const std::map<std::string, long long>& pStored, int pMode) {
  const auto read = [&pStored](const std::string& key) -> std::optional<long long> {
    const auto found = pStored.find(key);
    return found != pStored.end() ? std::optional<long long>(found->second) : std::nullopt;
  };
  const std::string mode = "kMode" + std::to_string(pMode);
  return Progress{read(mode + "MaxFinishLevelKey"), read(mode + "MaxLevelKey")};
}

// The record after playing `pLevels` on top of `pBefore`: the highest level won is finished and the one
// after it unlocked; a mode once played has at least its first level unlocked, won or not.
Progress ProgressAfter(const Progress& pBefore, const std::vector<LevelLine>& pLevels) {
  Progress after = pBefore;
  for (const LevelLine& level : pLevels) {
    if (level.outcome == "won")
      after.finished = std::max<long long>(after.finished.value_or(0), level.level);
  }
  after.unlocked = std::max<long long>(after.unlocked.value_or(1), after.finished.value_or(0) + 1);
  return after;
}

// The end of a long text, enough to see how a run ended without flooding the failure message.
std::string Tail(const std::string& pText) {
  constexpr std::size_t kKeep = 4000;
  return pText.size() <= kKeep ? pText : "..." + pText.substr(pText.size() - kKeep);
}

// One player's device: every mode played for many levels in turn, in one save folder. Each run ends
// cleanly with no memory fault, leak or undefined behaviour reported, plays exactly the levels asked for,
// each after the last (the next after a win, the same again after a loss), and leaves each mode with the
// record its own wins earned while the other modes' records stay as they were.
TEST(Soak, PlaysEveryModeInOneSaveAndKeepsEachModesRecord) {
  const int levels = LevelsPerMode();
  autoplay::AutoPlayRun device;
  std::map<int, Progress> expected;
  for (int mode = 1; mode <= 3; ++mode) {
    const std::string args = "--autoplay --headless --mode " + std::to_string(mode) + " --levels " +
                             std::to_string(levels) + " --seed " + std::to_string(40 + mode);
    SCOPED_TRACE(args);
    const std::map<std::string, long long> before = device.StoredNumbers();
    const autoplay::RunResult run = device.Run(args, TimeoutSeconds(levels));
    ASSERT_EQ(run.status, 0) << (run.status == 124 ? "timed out\n" : "") << Tail(run.output) << "\n"
                             << Tail(run.errors);
    for (const char* report : {"AddressSanitizer", "LeakSanitizer", "runtime error:"}) {
      const std::size_t at = run.errors.find(report);
      EXPECT_EQ(at, std::string::npos) << run.errors.substr(at == std::string::npos ? 0 : at, 4000);
    }

    const std::vector<std::string> lines = autoplay::Lines(run.output);
    std::vector<LevelLine> played;
    for (const std::string& line : lines) {
      if (const std::optional<LevelLine> level = autoplay::ParseLevelLine(line))
        played.push_back(*level);
    }
    ASSERT_EQ(played.size(), static_cast<std::size_t>(levels)) << Tail(run.output);

    const Progress start = StoredProgress(before, mode);
    long long next = start.unlocked.value_or(1);
    int won = 0;
    for (const LevelLine& level : played) {
      EXPECT_EQ(level.mode, mode);
      EXPECT_EQ(level.level, next) << "the level after the last one's panel";
      EXPECT_TRUE(level.outcome == "won" || level.outcome == "lost") << level.outcome;
      if (level.outcome == "won") {
        ++won;
        ++next;
      }
    }
    const std::string summary = "autoplay: " + std::to_string(levels) + " levels, " + std::to_string(won) +
                                " won, " + std::to_string(levels - won) + " lost, play time ";
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().rfind(summary, 0), 0U) << lines.back();
    // A long soak is read by a person afterwards: how each mode went, won and lost, in one line.
    std::cout << "[   SOAK   ] mode " << mode << ": " << lines.back() << std::endl;

    expected[mode] = ProgressAfter(start, played);
    const std::map<std::string, long long> after = device.StoredNumbers();
    for (int other = 1; other <= 3; ++other) {
      const Progress want = expected.count(other) ? expected[other] : Progress{};
      EXPECT_EQ(StoredProgress(after, other), want) << "mode " << other << " after playing mode " << mode;
    }
  }
  EXPECT_EQ(device.LoggedErrors(), std::vector<std::string>());
}

}  // namespace

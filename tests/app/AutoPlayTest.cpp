#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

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

// The integer preferences that a run stored, by key.
std::map<std::string, long long> StoredNumbers(const std::filesystem::path& pStore) {
  std::map<std::string, long long> values;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(pStore.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    ADD_FAILURE() << "cannot open " << pStore;
    return values;
  }
  sqlite3_stmt* all = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &all, nullptr) == SQLITE_OK) {
    while (sqlite3_step(all) == SQLITE_ROW) {
      if (sqlite3_column_type(all, 1) == SQLITE_INTEGER)
        values[reinterpret_cast<const char*>(sqlite3_column_text(all, 0))] = sqlite3_column_int64(all, 1);
    }
  } else {
    ADD_FAILURE() << "no prefs table in " << pStore << ": " << sqlite3_errmsg(db);
  }
  sqlite3_finalize(all);
  sqlite3_close(db);
  return values;
}

class AutoPlay : public ::testing::TestWithParam<AutoPlayCase> {
 protected:
  void SetUp() override {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "." + test->name();
    for (char& c : name) {
      if (c == '/')
        c = '_';
    }
    mDir = std::filesystem::temp_directory_path() / ("fruitlink-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(mDir);
    std::filesystem::create_directories(mDir);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(mDir, ignored);
  }

  // Runs the binary with the arguments and the test's save folder; the exit status and what it printed.
  int Run(const std::string& pArgs, std::string& pOutput) const {
    const std::filesystem::path out = mDir / "out.txt";
    const std::string command = std::string(FRUITLINK_BINARY) + " " + pArgs + " --data-dir " +
                                (mDir / "save").string() + " > " + out.string() + " 2> " +
                                (mDir / "err.txt").string();
    const int status = std::system(command.c_str());
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    pOutput = text.str();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::vector<std::string> LoggedErrors() const {
    std::vector<std::string> errors;
    std::ifstream log(mDir / "save" / "fruitlink.log");
    for (std::string line; std::getline(log, line);) {
      if (line.find("] [error] ") != std::string::npos)
        errors.push_back(line);
    }
    return errors;
  }

  std::filesystem::path mDir;
};

// One "mode M level L: won, S stars, score N, time T s, best combo C, reshuffles R" line.
struct LevelLine {
  int mode = 0;
  int level = 0;
  std::string outcome;
  int stars = 0;
  int score = 0;
  double seconds = 0;
  int combo = 0;
  int reshuffles = 0;
};

std::optional<LevelLine> ParseLevelLine(const std::string& line) {
  LevelLine parsed;
  char outcome[8] = {};
  int consumed = 0;
  const int fields = std::sscanf(line.c_str(),
                                 "mode %d level %d: %7[a-z], %d stars, score %d, time %lf s, best combo %d, "
                                 "reshuffles %d%n",
                                 &parsed.mode, &parsed.level, outcome, &parsed.stars, &parsed.score,
                                 &parsed.seconds, &parsed.combo, &parsed.reshuffles, &consumed);
  if (fields != 8 || consumed != static_cast<int>(line.size()))
    return std::nullopt;
  parsed.outcome = outcome;
  return parsed;
}

// From a fresh install the player goes through the menu, plays each level and goes on from the game-over
// panel: the next level after a win, the same one again after a loss. What it stores is what a player's
// wins would store.
TEST_P(AutoPlay, PlaysTheLevelsThroughThePanelsAndStoresTheProgress) {
  const AutoPlayCase& c = GetParam();
  std::string output;
  ASSERT_EQ(Run(c.args, output), 0) << output;

  std::vector<LevelLine> levels;
  std::istringstream lines(output);
  std::vector<std::string> all;
  for (std::string line; std::getline(lines, line);)
    all.push_back(line);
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

  const std::map<std::string, long long> stored = StoredNumbers(mDir / "save" / "prefs.sqlite");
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
  EXPECT_EQ(LoggedErrors(), std::vector<std::string>());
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
  const std::filesystem::path out =
      std::filesystem::temp_directory_path() / ("fruitlink-autoplay-options-" + std::to_string(::getpid()));
  for (const Misuse& misuse : cases) {
    const std::string command =
        std::string(FRUITLINK_BINARY) + " --headless " + misuse.args + " > " + out.string() + " 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    ASSERT_TRUE(WIFEXITED(status)) << misuse.args;
    EXPECT_NE(WEXITSTATUS(status), 0) << misuse.args;
    EXPECT_NE(text.str().find(misuse.message), std::string::npos) << misuse.args << "\n" << text.str();
  }
  std::filesystem::remove(out);
}

}  // namespace

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/GameRunner.h"
#include "tests/support/TestFolder.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Save = GameRunner::Save;
using Clock = std::chrono::steady_clock;

const char* const kOpenMode1 = "frames 30\nclick Button/1\nwait 1.5\n";
// The records and the prop count that must never go backwards; the scripts never use a magnifier.
const char* const kTracked[] = {"kMode1MaxLevelKey", "kMode1MaxFinishLevelKey", "MagnifierNumKey"};

struct StoreState {
  std::string integrity;
  std::map<std::string, long long> values;
};

// Opens the store as the next start of the game would and reads every key with an integer value.
StoreState ReadStore(const fs::path& pFile) {
  StoreState state;
  sqlite3* raw = nullptr;
  const int opened = sqlite3_open_v2(pFile.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
  const std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close);
  if (opened != SQLITE_OK) {
    state.integrity = std::string("cannot open: ") + (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(opened));
    return state;
  }
  const auto query = [&](const char* sql, auto onRow) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db.get(), sql, -1, &statement, nullptr) != SQLITE_OK) {
      state.integrity += std::string(" cannot prepare ") + sql + ": " + sqlite3_errmsg(db.get());
      return;
    }
    while (sqlite3_step(statement) == SQLITE_ROW)
      onRow(statement);
    sqlite3_finalize(statement);
  };
  query("PRAGMA integrity_check", [&](sqlite3_stmt* row) {
    state.integrity += reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
  });
  // A store killed before its table was made has no table yet; that is an empty store, not a loss.
  bool hasTable = false;
  query("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'",
        [&](sqlite3_stmt*) { hasTable = true; });
  if (hasTable) {
    query("SELECT key, value FROM prefs WHERE typeof(value) = 'integer'", [&](sqlite3_stmt* row) {
      state.values[reinterpret_cast<const char*>(sqlite3_column_text(row, 0))] = sqlite3_column_int64(row, 1);
    });
  }
  return state;
}

std::string Describe(const std::map<std::string, long long>& pValues) {
  return json(pValues).dump();
}

void CopySave(const fs::path& pFrom, const fs::path& pTo) {
  fs::remove_all(pTo);
  fs::create_directories(pTo);
  if (fs::exists(pFrom))
    fs::copy(pFrom, pTo, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

// A script that clears the first mode's current level from the given save, found by replaying it on a copy
// of that save until no pair is left; then the panel's next level. Also the wall time the clearing run took.
struct Plan {
  std::string script;
  double seconds = 1.0;
};

Plan PlanLevel(GameRunner& pPlanner, const fs::path& pSave) {
  Plan plan;
  std::string taps;
  for (int round = 0; round < 6; ++round) {
    CopySave(pSave, pPlanner.SaveDir());
    const Clock::time_point start = Clock::now();
    const std::optional<json> dump = pPlanner.Run(kOpenMode1 + taps, Save::kKeep);
    plan.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (!dump || !(*dump)["play"].contains("board"))
      break;
    const json& board = (*dump)["play"]["board"];
    if (board["tiles"].empty())
      break;
    const std::string pairs = GameRunner::LinkablePairs(board);
    taps += pairs.empty() ? "wait 1.2\n" : pairs;
  }
  plan.script = kOpenMode1 + taps + "wait 3\nclick GameOver/Board/3\nwait 1.5\n";
  return plan;
}

// Kills the game at random moments of a level being played and won; the store it leaves must be sound and
// hold every record it ever held. FRUITLINK_LONG=1 kills it more often.
TEST(CrashSafety, KilledMidPlayTheStoreStaysSoundAndNothingGoesBackwards) {
  const char* longRun = std::getenv("FRUITLINK_LONG");
  const int kills = longRun != nullptr && std::string(longRun) == "1" ? 50 : 20;
  GameRunner game;
  GameRunner planner("-planner");
  fs::create_directories(game.SaveDir());
  const fs::path store = game.SaveDir() / "prefs.sqlite";
  std::mt19937 random(2024);
  std::map<std::string, Plan> plans;
  std::map<std::string, long long> seen;
  int cutShort = 0;

  for (int kill = 0; kill < kills; ++kill) {
    const std::string before = fs::exists(store) ? Describe(ReadStore(store).values) : "";
    auto plan = plans.find(before);
    if (plan == plans.end())
      plan = plans.emplace(before, PlanLevel(planner, game.SaveDir())).first;

    const pid_t pid = game.Start(plan->second.script);
    ASSERT_GT(pid, 0);
    std::uniform_real_distribution<double> moment(0.02, plan->second.seconds * 1.3 + 0.1);
    std::this_thread::sleep_for(std::chrono::duration<double>(moment(random)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    if (WIFSIGNALED(status)) {
      ASSERT_EQ(WTERMSIG(status), SIGKILL) << "the game died by itself\n" << game.Output();
      ++cutShort;
    } else {
      ASSERT_EQ(WEXITSTATUS(status), 0) << game.Output();
    }

    if (!fs::exists(store))
      continue;
    const StoreState after = ReadStore(store);
    ASSERT_EQ(after.integrity, "ok") << "after kill " << kill;
    for (const char* key : kTracked) {
      const auto last = seen.find(key);
      const auto now = after.values.find(key);
      if (last == seen.end()) {
        if (now != after.values.end())
          seen[key] = now->second;
        continue;
      }
      ASSERT_NE(now, after.values.end()) << key << " vanished after kill " << kill;
      ASSERT_GE(now->second, last->second)
          << key << " went backwards after kill " << kill << ": " << Describe(after.values);
      last->second = now->second;
    }
  }

  RecordProperty("cutShort", cutShort);
  RecordProperty("levelsWon", static_cast<int>(seen["kMode1MaxFinishLevelKey"]));
  RecordProperty("magnifiers", static_cast<int>(seen["MagnifierNumKey"]));
  EXPECT_GE(cutShort, kills / 4) << "most runs have to be cut short";
  EXPECT_GE(seen["kMode1MaxFinishLevelKey"], 1) << "some kill came after a won level";
  const std::optional<json> menu = game.Run("frames 30\n", Save::kKeep);
  ASSERT_TRUE(menu) << game.Output();
  EXPECT_EQ((*menu)["scene"], "Menu");
  for (const char* key : kTracked)
    EXPECT_EQ((*menu)["prefs"][key], seen[key]) << key;
  EXPECT_EQ(ReadStore(store).integrity, "ok");
  EXPECT_FALSE(fs::exists(game.SaveDir() / "prefs.sqlite.broken-1")) << "no kill damaged the store";
}

// The text of each log line ("[time] [level] text") in a stream, in order.
std::vector<std::string> LogTexts(std::istream& in) {
  std::vector<std::string> texts;
  for (std::string line; std::getline(in, line);) {
    const std::size_t level = line.find("] [");
    if (line.rfind('[', 0) == 0 && level != std::string::npos)
      texts.push_back(line.substr(level + 1));
  }
  return texts;
}

// The log file of a killed game was empty while its console had shown thirteen lines.
TEST(CrashSafety, AKilledGamesLogFileHoldsEveryLineItShowed) {
  TestFolder folder;
  const fs::path out = folder.Path() / "out.txt";
  const fs::path save = folder.Path() / "save";
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (std::FILE* file = std::freopen(out.c_str(), "w", stdout))
      ::dup2(::fileno(file), STDERR_FILENO);
    ::execl(FRUITLINK_BINARY, FRUITLINK_BINARY, "--headless", "--autoplay", "--levels", "1000", "--data-dir",
            save.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  const auto shownNow = [&out] {
    std::ifstream in(out);
    return LogTexts(in);
  };
  // A won level writes a few lines; a dozen of them are out after a few levels.
  for (const auto end = Clock::now() + std::chrono::seconds(60);
       shownNow().size() < 12 && Clock::now() < end;)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ::kill(pid, SIGKILL);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the game ended before it was killed";
  const std::vector<std::string> shown = shownNow();
  ASSERT_GE(shown.size(), 12u);
  std::ifstream file(save / "fruitlink.log");
  EXPECT_EQ(LogTexts(file), shown);
}

}  // namespace

// The save folder as a hostile tester treats it: several games on it at once, its store locked by another
// program, a disk of 200 KB, a folder that cannot be written. The game keeps every reward it gives.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/PrefsStore.h"
#include "tests/app/GameRunner.h"
#include "tests/support/PlainUser.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TestFolder.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr int kYes = 888;
const char* const kOpenMode1 = "frames 30\nclick Button/1\nwait 1.5\n";

bool LongRun() {
  const char* value = std::getenv("FRUITLINK_LONG");
  return value != nullptr && std::string(value) == "1";
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The game playing itself headless: `levels` levels of the first mode on the save folder, its output
// in `out`. Returns the process id.
pid_t StartAutoplay(const fs::path& saveDir, int levels, const fs::path& out) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    const std::string count = std::to_string(levels);
    const std::string dir = saveDir.string();
    if (std::FILE* file = std::freopen(out.c_str(), "w", stdout))
      ::dup2(::fileno(file), STDERR_FILENO);
    ::execl(FRUITLINK_BINARY, FRUITLINK_BINARY, "--headless", "--autoplay", "--levels", count.c_str(),
            "--tap-delay", "0.02", "--data-dir", dir.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return pid;
}

int Wait(pid_t pid) {
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid)
    return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The levels an autoplay run reports as won ("mode 1 level 7: won, ...").
std::vector<int> WonLevels(const std::string& output) {
  const std::string start = "mode 1 level ";
  std::vector<int> levels;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t colon = line.find(": won");
    if (line.rfind(start, 0) == 0 && colon != std::string::npos)
      levels.push_back(std::stoi(line.substr(start.size(), colon - start.size())));
  }
  return levels;
}

// The integers of a store file, read as another program would.
std::map<std::string, int> StoredInts(const fs::path& file) {
  std::map<std::string, int> values;
  sqlite3* raw = nullptr;
  sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
  const std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close);
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(raw, "SELECT key, value FROM prefs WHERE typeof(value) = 'integer'", -1, &statement,
                         nullptr) == SQLITE_OK) {
    while (sqlite3_step(statement) == SQLITE_ROW)
      values[reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))] =
          sqlite3_column_int(statement, 1);
  }
  sqlite3_finalize(statement);
  return values;
}

// Several games on one save folder win levels at the same moments: every reward of every win is kept,
// and the first-play gift comes once.
TEST(SaveFolder, SeveralGamesWinningAtOnceKeepEveryReward) {
  const int games = LongRun() ? 4 : 3;
  const int rounds = LongRun() ? 10 : 3;
  TestFolder folder;
  const fs::path save = folder.Path() / "save";
  int wins = 0;
  int highest = 0;
  for (int round = 0; round < rounds; ++round) {
    std::vector<pid_t> pids;
    for (int g = 0; g < games; ++g)
      pids.push_back(StartAutoplay(save, 3, folder.Path() / ("out" + std::to_string(g) + ".txt")));
    for (int g = 0; g < games; ++g) {
      const int status = Wait(pids[static_cast<std::size_t>(g)]);
      const std::string output = ReadText(folder.Path() / ("out" + std::to_string(g) + ".txt"));
      ASSERT_EQ(status, 0) << output;
      for (const int level : WonLevels(output)) {
        ++wins;
        highest = std::max(highest, level);
      }
      EXPECT_EQ(output.find("could not save"), std::string::npos) << output;
    }
    const std::map<std::string, int> stored = StoredInts(save / "prefs.sqlite");
    ASSERT_GT(wins, 0);
    EXPECT_EQ(stored.at("MagnifierNumKey"), 50 + 2 * wins) << "round " << round << ", " << wins << " wins";
    EXPECT_EQ(stored.at("kMode1MaxFinishLevelKey"), highest) << "round " << round;
    EXPECT_EQ(stored.at("kMode1MaxLevelKey"), highest + 1) << "round " << round;
  }
}

// Another program holds the store's write lock for longer than the earlier store waited: the game plays
// on, shows what it won, and writes it all once the lock is gone.
TEST(SaveFolder, AStoreLockedByAnotherProgramLosesNoSave) {
  GameRunner game;
  const std::optional<GameRunner::Cleared> cleared = game.WinLevel(kOpenMode1);
  ASSERT_TRUE(cleared);
  ASSERT_EQ(game.Execute("frames 30\nquit\n"), 0) << game.Output();
  const fs::path file = game.SaveDir() / "prefs.sqlite";

  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  const std::unique_ptr<sqlite3, int (*)(sqlite3*)> other(raw, sqlite3_close);
  ASSERT_EQ(sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  const pid_t pid = game.Start(cleared->script + "wait 3\n" + game.DumpLine("locked") + "frames 30\nquit\n");
  ASSERT_GT(pid, 0);
  std::optional<json> locked;
  for (const auto end = Clock::now() + std::chrono::seconds(60); !locked && Clock::now() < end;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    locked = game.ReadDump("locked");
    if (locked && locked->is_discarded())
      locked.reset();
  }
  ASSERT_TRUE(locked) << "the game froze on the lock\n" << game.Output();
  EXPECT_EQ((*locked)["prefs"]["kMode1MaxFinishLevelKey"], 1);
  EXPECT_EQ((*locked)["prefs"]["kMode1MaxLevelKey"], 2);
  EXPECT_EQ((*locked)["prefs"]["MagnifierNumKey"], 52);
  EXPECT_EQ(GameRunner::FindObject(*locked, "Canvas/SaveNotice"), nullptr) << "a lock is no reason for alarm";
  EXPECT_EQ(StoredInts(file).count("kMode1MaxFinishLevelKey"), 0u) << "the lock held";

  ASSERT_EQ(sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_EQ(Wait(pid), 0) << game.Output();
  const std::map<std::string, int> stored = StoredInts(file);
  EXPECT_EQ(stored.at("kMode1MaxFinishLevelKey"), 1);
  EXPECT_EQ(stored.at("kMode1MaxLevelKey"), 2);
  EXPECT_EQ(stored.at("MagnifierNumKey"), 52);
  EXPECT_EQ(game.Output().find("could not save"), std::string::npos) << game.Output();
}

// On a disk of 200 KB the earlier store stopped saving after level 4 and then would not start. Now all
// 100 levels are saved; a full disk still starts with the stored progress, and the next run with room
// saves again.
TEST(SaveFolder, ADiskOf200KilobytesKeepsAHundredLevels) {
  TestFolder folder;
  SmallDisk disk(folder.Path() / "disk", 200);
  ASSERT_EQ(disk.Error(), "");
  const fs::path out = folder.Path() / "out.txt";
  const fs::path file = disk.Path() / "prefs.sqlite";

  ASSERT_EQ(Wait(StartAutoplay(disk.Path(), 100, out)), 0) << ReadText(out);
  EXPECT_EQ(WonLevels(ReadText(out)).size(), 100u) << ReadText(out);
  std::map<std::string, int> stored = StoredInts(file);
  EXPECT_EQ(stored["kMode1MaxFinishLevelKey"], 100);
  EXPECT_EQ(stored["kMode1MaxLevelKey"], 101);
  EXPECT_EQ(stored["MagnifierNumKey"], 50 + 2 * 100);
  EXPECT_LE(disk.Used(), 120u * 1024) << "the store and the log";

  disk.Fill();
  ASSERT_EQ(Wait(StartAutoplay(disk.Path(), 1, out)), 0) << ReadText(out);
  const std::string full = ReadText(out);
  EXPECT_EQ(WonLevels(full), std::vector<int>{101}) << full;
  EXPECT_NE(full.find("cannot save now"), std::string::npos) << full;
  EXPECT_EQ(StoredInts(file)["kMode1MaxFinishLevelKey"], 100);

  disk.Free();
  ASSERT_EQ(Wait(StartAutoplay(disk.Path(), 1, out)), 0) << ReadText(out);
  stored = StoredInts(file);
  EXPECT_EQ(stored["kMode1MaxFinishLevelKey"], 101);
  EXPECT_EQ(stored["MagnifierNumKey"], 50 + 2 * 101);
}

// With the save folder read-only, the earlier game showed level 1 and 50 magnifiers over a store of
// level 6 and 60, and said nothing. Now the stored progress is played and the player is told, once.
TEST(SaveFolder, AReadOnlyFolderShowsTheStoredProgressAndTellsThePlayer) {
  GameRunner game;
  game.UseArguments({"--language", "en"});
  fs::create_directories(game.SaveDir());
  const fs::path file = game.SaveDir() / "prefs.sqlite";
  {
    const auto store = platform::PrefsStore::OpenFile(file.string());
    for (const auto& [key, value] : std::map<std::string, int>{{"kMode1MaxLevelKey", 6},
                                                               {"kMode1MaxFinishLevelKey", 5},
                                                               {"MagnifierNumKey", 60},
                                                               {"FirstEnterGame", kYes},
                                                               {"HadPlay", kYes},
                                                               {"AbleMusic", kYes},
                                                               {"AbleEffect", kYes}})
      store->SetInt(key, value);
  }
  PlainUser::Give(game.WorkDir());
  fs::permissions(file, fs::perms(0444));
  fs::permissions(game.SaveDir(), fs::perms(0555));
  game.UseCommandPrefix(PlainUser::CommandPrefix());

  const std::string script = "frames 30\n" + game.DumpLine("menu") + "click Button/1\nwait 1.5\n" +
                             game.DumpLine("play") + "wait 8\n" + game.DumpLine("later");
  ASSERT_EQ(game.Execute(script, GameRunner::Save::kKeep), 0) << game.Output();
  const json menu = game.Dumped("menu");
  EXPECT_EQ(menu["prefs"]["kMode1MaxLevelKey"], 6);
  EXPECT_EQ(menu["prefs"]["MagnifierNumKey"], 60);
  const json* notice = GameRunner::FindObject(menu, "Canvas/SaveNotice");
  ASSERT_NE(notice, nullptr) << game.Output();
  EXPECT_EQ((*notice)["ui"]["text"], "Progress cannot be saved now");
  const json play = game.Dumped("play");
  EXPECT_EQ(play["play"]["kCurrentLevel"], 6);
  const json* count = GameRunner::FindObject(play, "BottomUI/MagnifierButton/Text");
  ASSERT_NE(count, nullptr);
  EXPECT_EQ((*count)["ui"]["text"], "60");
  EXPECT_EQ(GameRunner::FindObject(game.Dumped("later"), "Canvas/SaveNotice"), nullptr) << "told once";
  EXPECT_EQ(StoredInts(file)["kMode1MaxLevelKey"], 6);
  fs::permissions(game.SaveDir(), fs::perms(0755));
}

}  // namespace

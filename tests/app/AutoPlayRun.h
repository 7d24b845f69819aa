#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/LoggedErrors.h"
#include "tests/support/TestFolder.h"

namespace autoplay {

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

inline std::optional<LevelLine> ParseLevelLine(const std::string& line) {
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

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

// The integer preferences that a run stored, by key.
inline std::map<std::string, long long> StoredNumbers(const std::filesystem::path& pStore) {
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

// What one run of the binary left behind.
struct RunResult {
  // The exit status; 128 + the signal when a signal ended it, 124 when the time ran out.
  int status = -1;
  std::string output;
  std::string errors;
};

// Runs the game binary in a temporary folder of the current test, removed afterwards, with one save
// folder that every run of the same object shares, as one player's device would.
class AutoPlayRun {
 public:
  AutoPlayRun() : mDir(mFolder.Path()) {}
  AutoPlayRun(const AutoPlayRun&) = delete;
  AutoPlayRun& operator=(const AutoPlayRun&) = delete;

  std::filesystem::path SaveDir() const { return mDir / "save"; }

  // Runs the binary with `args` and the save folder, and kills it after `timeoutSeconds`. A sanitizer
  // build's reports go to the captured stderr, leak checking on, whatever the caller's options say.
  RunResult Run(const std::string& args, int timeoutSeconds) const {
    const std::filesystem::path out = mDir / "out.txt";
    const std::filesystem::path err = mDir / "err.txt";
    const std::string command =
        "ASAN_OPTIONS=" + Quote(Appended("ASAN_OPTIONS", "detect_leaks=1:log_path=stderr")) +
        " UBSAN_OPTIONS=" + Quote(Appended("UBSAN_OPTIONS", "log_path=stderr")) + " timeout -k 10 " +
        std::to_string(timeoutSeconds) + " " + Quote(FRUITLINK_BINARY) + " " + args + " --data-dir " +
        Quote(SaveDir().string()) + " > " + Quote(out.string()) + " 2> " + Quote(err.string());
    RunResult result;
    const int status = std::system(command.c_str());
    if (WIFEXITED(status))
      result.status = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
      result.status = 128 + WTERMSIG(status);
    result.output = Read(out);
    result.errors = Read(err);
    return result;
  }

  // The lines of the save folder's log that report an error, over every run so far.
  std::vector<std::string> LoggedErrors() const { return ::LoggedErrors(SaveDir()); }

  // The save folder's integer preferences; none before the first run has made the store.
  std::map<std::string, long long> StoredNumbers() const {
    const std::filesystem::path store = SaveDir() / "prefs.sqlite";
    return std::filesystem::exists(store) ? autoplay::StoredNumbers(store)
                                          : std::map<std::string, long long>();
  }

 private:
  static std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text)
      quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
  }

  // The environment's options with ours after them; the last setting of a flag wins.
  static std::string Appended(const char* variable, const std::string& ours) {
    const char* theirs = std::getenv(variable);
    return theirs != nullptr && *theirs != '\0' ? std::string(theirs) + ":" + ours : ours;
  }

  static std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  TestFolder mFolder;
  std::filesystem::path mDir;
};

}  // namespace autoplay

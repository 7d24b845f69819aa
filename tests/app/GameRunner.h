#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/board/LLKManager.h"
#include "game/board/LLKRule.h"
#include "platform/core/PrefsStore.h"
#include "tests/support/LoggedErrors.h"
#include "tests/support/TestFolder.h"

// Drives the real game binary headless, one run per script, with a save folder that a run either starts
// fresh or keeps from the run before. Every run uses the same screen and seed, so a script replays exactly.
class GameRunner {
 public:
  enum class Save { kFresh, kKeep };

  // A level played to an empty board: the whole script that clears it and the dump at its end.
  struct Cleared {
    std::string script;
    nlohmann::json dump;
  };

  // `tag` tells apart the folders of several runners in one test.
  explicit GameRunner(const std::string& tag = "") : mFolder(tag), mDir(mFolder.Path()) {}
  GameRunner(const GameRunner&) = delete;
  GameRunner& operator=(const GameRunner&) = delete;

  std::filesystem::path SaveDir() const { return mDir / "save"; }
  // The runner's own temporary folder, removed with it: room for a damaged copy of the assets.
  std::filesystem::path WorkDir() const { return mDir; }
  // Later runs load their assets from `assets` instead of the binary's default folder.
  void UseAssets(const std::filesystem::path& assets) { mAssets = assets; }
  // Later runs see this screen size ("1080x2400") instead of 1080 x 1920.
  void UseSize(const std::string& size) { mSize = size; }
  // Later runs get these arguments too (each a single word, such as "--language" and "en").
  void UseArguments(std::vector<std::string> arguments) { mArguments = std::move(arguments); }
  // Later runs of Execute start through this command ("setpriv ... " to run as another user).
  void UseCommandPrefix(std::string prefix) { mPrefix = std::move(prefix); }
  // Later runs that start fresh find these keys in the store, as a player's earlier progress left them.
  void UseStore(std::vector<std::pair<std::string, nlohmann::json>> entries) { mStore = std::move(entries); }
  // What the last run printed, for failure messages.
  std::string Output() const {
    std::ifstream in(mDir / "out.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // The lines of the save folder's log that report an error, over every run that kept the folder.
  std::vector<std::string> LoggedErrors() const { return ::LoggedErrors(SaveDir()); }

  // A script line that dumps the state under `name`, for ReadDump after the run.
  std::string DumpLine(const std::string& name) const {
    return "dump " + (mDir / (name + ".json")).string() + "\n";
  }
  // The dump that the last run wrote under `name`, or nothing when that line was never reached.
  std::optional<nlohmann::json> ReadDump(const std::string& name) const {
    std::ifstream in(mDir / (name + ".json"));
    if (!in)
      return std::nullopt;
    return nlohmann::json::parse(in, nullptr, false);
  }

  // The dump that the last run wrote under `name`; a missing one fails the test with an exception.
  nlohmann::json Dumped(const std::string& name) const {
    std::optional<nlohmann::json> dump = ReadDump(name);
    if (!dump || dump->is_discarded())
      throw std::runtime_error("the run wrote no dump '" + name + "'\n" + Output());
    return *dump;
  }

  // Runs the script as it is; returns the exit status. Dumps of earlier runs are gone first, so every
  // dump read afterwards comes from this run.
  int Execute(const std::string& script, Save save = Save::kFresh) {
    if (save == Save::kFresh) {
      std::filesystem::remove_all(SaveDir());
      SeedStore();
    }
    for (const auto& entry : std::filesystem::directory_iterator(mDir)) {
      if (entry.path().extension() == ".json")
        std::filesystem::remove(entry.path());
    }
    std::ofstream(mDir / "script.txt") << script;
    const std::string command = mPrefix + std::string(FRUITLINK_BINARY) + " --headless --size " + mSize +
                                " --seed 11 --script " + (mDir / "script.txt").string() + " --data-dir " +
                                SaveDir().string() +
                                (mAssets.empty() ? std::string() : " --assets " + mAssets.string()) +
                                ExtraArguments() + " > " + (mDir / "out.txt").string() + " 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // Starts the script in a child process and returns at once with its id, or -1; the caller waits for it
  // (or kills it). The save folder is kept: a run that is cut short leaves it as it was at that moment.
  pid_t Start(const std::string& script) {
    std::ofstream(mDir / "script.txt") << script;
    std::vector<std::string> args = {FRUITLINK_BINARY, "--headless",
                                     "--size",         mSize,
                                     "--seed",         "11",
                                     "--script",       (mDir / "script.txt").string(),
                                     "--data-dir",     SaveDir().string()};
    if (!mAssets.empty()) {
      args.push_back("--assets");
      args.push_back(mAssets.string());
    }
    args.insert(args.end(), mArguments.begin(), mArguments.end());
    const std::string out = (mDir / "out.txt").string();
    const pid_t pid = ::fork();
    if (pid == 0) {
      std::vector<char*> argv;
      for (std::string& arg : args)
        argv.push_back(arg.data());
      argv.push_back(nullptr);
      if (std::FILE* file = std::freopen(out.c_str(), "w", stdout))
        ::dup2(::fileno(file), STDERR_FILENO);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    return pid;
  }

  // Runs the script and returns the dump taken at its end, or nothing when the run failed.
  std::optional<nlohmann::json> Run(const std::string& script, Save save = Save::kFresh) {
    if (Execute(script + DumpLine("end"), save) != 0)
      return std::nullopt;
    return ReadDump("end");
  }

  // Plays the level that `open` leads into, from a fresh save each round: every round replays the same
  // script with the pairs found on the board it ended with; a dead board gets the wait for its reshuffle.
  std::optional<Cleared> WinLevel(const std::string& open, int maxRounds = 12) {
    return WinLevelWith(
        open, [](const nlohmann::json& dump) { return LinkablePairs(dump["play"]["board"]); }, maxRounds);
  }

  // The same with the commands for a round's pairs made by `plan` from the dump the last round ended with
  // (empty on a dead board).
  std::optional<Cleared> WinLevelWith(const std::string& open,
                                      const std::function<std::string(const nlohmann::json&)>& plan,
                                      int maxRounds = 12) {
    std::string taps;
    for (int round = 0; round < maxRounds; ++round) {
      std::optional<nlohmann::json> dump = Run(open + taps);
      if (!dump) {
        ADD_FAILURE() << "round " << round << ": the run failed\n" << Output();
        return std::nullopt;
      }
      if ((*dump)["scene"] != "GameLayer" || !(*dump)["play"].contains("board")) {
        ADD_FAILURE() << "round " << round << ": no board in the scene " << (*dump)["scene"];
        return std::nullopt;
      }
      const nlohmann::json& board = (*dump)["play"]["board"];
      if (board["tiles"].empty())
        return Cleared{open + taps, *dump};
      const std::string pairs = plan(*dump);
      // A dead board reshuffles itself one second after the last change.
      taps += pairs.empty() ? "wait 1.2\n" : pairs;
    }
    ADD_FAILURE() << "the level was not cleared in " << maxRounds << " rounds";
    return std::nullopt;
  }

  // Pairs that can be tapped one after another from the dumped board, each removed before the next is
  // sought, until none is left; each pair is followed by two frames. Empty on a dead board.
  static std::string LinkablePairs(const nlohmann::json& board) {
    std::string taps;
    for (const auto& [p, q] : PairsInOrder(board))
      taps += TapPair(p, q) + "frames 2\n";
    return taps;
  }

  // The linkable pairs of the dumped board in the order they can be removed, each removed before the
  // next is sought, until none is left.
  static std::vector<std::pair<std::array<int, 2>, std::array<int, 2>>> PairsInOrder(
      const nlohmann::json& board) {
    Grid grid = ReadGrid(board);
    std::vector<std::array<int, 2>> tiles = ReadTiles(board);
    std::vector<std::pair<std::array<int, 2>, std::array<int, 2>>> pairs;
    std::size_t a = 0, b = 0;
    while (FindPair(grid, tiles, a, b)) {
      pairs.emplace_back(tiles[a], tiles[b]);
      grid[tiles[a][0]][tiles[a][1]] = 0;
      grid[tiles[b][0]][tiles[b][1]] = 0;
      tiles.erase(tiles.begin() + static_cast<std::ptrdiff_t>(b));
      tiles.erase(tiles.begin() + static_cast<std::ptrdiff_t>(a));
    }
    return pairs;
  }

  // The object whose path in the dump's tree ends with `path` ("GameOver/Board/3"), or null.
  static const nlohmann::json* FindObject(const nlohmann::json& dump, std::string_view path) {
    for (const auto& root : dump["objects"]) {
      if (const nlohmann::json* found = FindBelow(root, root["name"].get<std::string>(), path))
        return found;
    }
    return nullptr;
  }

  // True when the object at `path` is in the dump and shown itself.
  static bool IsActive(const nlohmann::json& dump, std::string_view path) {
    const nlohmann::json* object = FindObject(dump, path);
    return object != nullptr && (*object)["active"].get<bool>();
  }

  // The sound sources that were playing when the dump was taken, by object name.
  static std::vector<std::string> PlayingSounds(const nlohmann::json& dump) {
    std::vector<std::string> names;
    for (const auto& source : dump["sounds"]) {
      if (source["playing"].get<bool>())
        names.push_back(source["object"]);
    }
    return names;
  }

 private:
  using Grid = std::vector<std::vector<int>>;

  void SeedStore() const {
    if (mStore.empty())
      return;
    std::filesystem::create_directories(SaveDir());
    const std::unique_ptr<platform::PrefsStore> store =
        platform::PrefsStore::OpenFile((SaveDir() / "prefs.sqlite").string());
    for (const auto& [key, value] : mStore) {
      if (value.is_string())
        store->SetString(key, value.get<std::string>());
      else
        store->SetInt(key, value.get<int>());
    }
  }

  std::string ExtraArguments() const {
    std::string out;
    for (const std::string& argument : mArguments)
      out += " " + argument;
    return out;
  }

  static Grid ReadGrid(const nlohmann::json& board) {
    LLKManager::mMaxXNum = board["mMaxXNum"];
    LLKManager::mMaxYNum = board["mMaxYNum"];
    Grid grid(LLKManager::mMaxXNum, std::vector<int>(LLKManager::mMaxYNum));
    for (int j = 0; j < LLKManager::mMaxYNum; ++j) {
      for (int i = 0; i < LLKManager::mMaxXNum; ++i)
        grid[i][j] = board["grid"][j][i];
    }
    return grid;
  }

  static std::vector<std::array<int, 2>> ReadTiles(const nlohmann::json& board) {
    std::vector<std::array<int, 2>> tiles;
    for (const auto& tile : board["tiles"])
      tiles.push_back({tile[0].get<int>(), tile[1].get<int>()});
    return tiles;
  }

  static bool FindPair(const Grid& grid, const std::vector<std::array<int, 2>>& tiles, std::size_t& a,
                       std::size_t& b) {
    for (a = 0; a < tiles.size(); ++a) {
      for (b = a + 1; b < tiles.size(); ++b) {
        if (LLKRule::isClear(tiles[a][0], tiles[a][1], tiles[b][0], tiles[b][1], grid, false))
          return true;
      }
    }
    return false;
  }

  static std::string TapPair(const std::array<int, 2>& p, const std::array<int, 2>& q) {
    return "tapcell " + std::to_string(p[0]) + " " + std::to_string(p[1]) + "\ntapcell " +
           std::to_string(q[0]) + " " + std::to_string(q[1]) + "\n";
  }

  static const nlohmann::json* FindBelow(const nlohmann::json& object, const std::string& objectPath,
                                         std::string_view path) {
    const std::string_view full(objectPath);
    if (full == path ||
        (full.size() > path.size() && full.ends_with(path) && full[full.size() - path.size() - 1] == '/'))
      return &object;
    for (const auto& child : object["children"]) {
      if (const nlohmann::json* found =
              FindBelow(child, objectPath + "/" + child["name"].get<std::string>(), path))
        return found;
    }
    return nullptr;
  }

  TestFolder mFolder;
  std::filesystem::path mDir;
  std::filesystem::path mAssets;
  std::string mSize = "1080x1920";
  std::vector<std::string> mArguments;
  std::string mPrefix;
  std::vector<std::pair<std::string, nlohmann::json>> mStore;
};

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "game/board/LLKManager.h"
#include "game/board/LLKRule.h"

namespace {

namespace fs = std::filesystem;

// Plays the first level of the first mode through the real game binary, headless: each round replays
// the same seeded script with one more pair of taps, reads the board from the dump, and picks the next
// pair with the game's link rule.
class PlayLevel : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("fruitlink-play-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs the script from a fresh save folder; returns the final dump, or nothing when the run failed.
  std::optional<nlohmann::json> Run(const std::string& script) {
    fs::remove_all(dir / "save");
    std::ofstream(dir / "script.txt") << script << "dump " << (dir / "state.json").string() << "\n";
    const std::string command = std::string(FRUITLINK_BINARY) +
                                " --headless --size 1080x1920 --seed 11 --script " +
                                (dir / "script.txt").string() + " --data-dir " + (dir / "save").string() +
                                " > " + (dir / "out.txt").string() + " 2>&1";
    if (std::system(command.c_str()) != 0)
      return std::nullopt;
    std::ifstream in(dir / "state.json");
    return nlohmann::json::parse(in);
  }

  // A pair of tiles the link rule joins, as "tapcell" lines, or nothing.
  static std::optional<std::string> NextPair(const nlohmann::json& board) {
    LLKManager::mMaxXNum = board["mMaxXNum"];
    LLKManager::mMaxYNum = board["mMaxYNum"];
    std::vector<std::vector<int>> grid(LLKManager::mMaxXNum, std::vector<int>(LLKManager::mMaxYNum));
    for (int j = 0; j < LLKManager::mMaxYNum; ++j) {
      for (int i = 0; i < LLKManager::mMaxXNum; ++i)
        grid[i][j] = board["grid"][j][i];
    }
    const auto& tiles = board["tiles"];
    for (std::size_t a = 0; a < tiles.size(); ++a) {
      for (std::size_t b = a + 1; b < tiles.size(); ++b) {
        const int i = tiles[a][0], j = tiles[a][1], m = tiles[b][0], n = tiles[b][1];
        if (LLKRule::isClear(i, j, m, n, grid, false)) {
          return "tapcell " + std::to_string(i) + " " + std::to_string(j) + "\ntapcell " + std::to_string(m) +
                 " " + std::to_string(n) + "\n";
        }
      }
    }
    return std::nullopt;
  }

  fs::path dir;
};

TEST_F(PlayLevel, FirstLevelIsWonByTappingPairsAndRecorded) {
  // Loading scene, then the menu; the first mode button; the curtain and the play scene.
  std::string script = "frames 30\nclick Button/1\nwait 1.5\n";
  nlohmann::json dump;
  for (int round = 0; round < 40; ++round) {
    auto result = Run(script);
    ASSERT_TRUE(result) << "round " << round;
    dump = *result;
    ASSERT_EQ(dump["scene"], "GameLayer");
    const nlohmann::json& board = dump["play"]["board"];
    if (board["tiles"].empty())
      break;
    // A dead board reshuffles itself one second after the last change.
    std::optional<std::string> pair = NextPair(board);
    if (!pair) {
      script += "wait 1.2\n";
      continue;
    }
    script += *pair + "frames 2\n";
  }
  ASSERT_TRUE(dump["play"]["board"]["tiles"].empty()) << "the level was not cleared";
  EXPECT_EQ(dump["play"]["kGameState"], 3) << "the level ends at the last pair";
  EXPECT_GE(dump["play"]["root"]["mStarsNum"], 1);

  dump = *Run(script + "wait 3\n");
  EXPECT_EQ(dump["play"]["kGameState"], 4) << "the game-over panel is open";
  EXPECT_EQ(dump["prefs"]["kMode1MaxFinishLevelKey"], 1);
  EXPECT_EQ(dump["prefs"]["kMode1MaxLevelKey"], 2);
  EXPECT_EQ(dump["prefs"]["FirstEnterGame"], 888);
  EXPECT_EQ(dump["prefs"]["MagnifierNumKey"], 50 + 2) << "the first-entry gift and the win's reward";
  EXPECT_FALSE(dump["prefs"].contains("kMode2MaxLevelKey"));
}

}  // namespace

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "tests/app/GameRunner.h"

namespace {

// Plays the first level of the first mode through the real game binary, headless: each round replays
// the same seeded script with the pairs the game's link rule finds on the board the last round ended with.
TEST(PlayLevel, FirstLevelIsWonByTappingPairsAndRecorded) {
  GameRunner game;
  // Loading scene, then the menu; the first mode button; the curtain and the play scene.
  const std::optional<GameRunner::Cleared> cleared = game.WinLevel("frames 30\nclick Button/1\nwait 1.5\n");
  ASSERT_TRUE(cleared) << "the level was not cleared";
  nlohmann::json dump = cleared->dump;
  ASSERT_EQ(dump["scene"], "GameLayer");
  ASSERT_TRUE(dump["play"]["board"]["tiles"].empty()) << "the level was not cleared";
  EXPECT_EQ(dump["play"]["kGameState"], 3) << "the level ends at the last pair";
  EXPECT_GE(dump["play"]["root"]["mStarsNum"], 1);

  const std::optional<nlohmann::json> over = game.Run(cleared->script + "wait 3\n");
  ASSERT_TRUE(over) << game.Output();
  dump = *over;
  EXPECT_EQ(dump["play"]["kGameState"], 4) << "the game-over panel is open";
  EXPECT_EQ(dump["prefs"]["kMode1MaxFinishLevelKey"], 1);
  EXPECT_EQ(dump["prefs"]["kMode1MaxLevelKey"], 2);
  EXPECT_EQ(dump["prefs"]["FirstEnterGame"], 888);
  EXPECT_EQ(dump["prefs"]["MagnifierNumKey"], 50 + 2) << "the first-entry gift and the win's reward";
  EXPECT_FALSE(dump["prefs"].contains("kMode2MaxLevelKey"));
}

}  // namespace

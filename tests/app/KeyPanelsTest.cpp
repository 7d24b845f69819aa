/*
 * Drives the menu, the play scene and the panels by keyboard and gamepad, and checks that each
 * input acts like the matching click. Scripts are put together from shared openings that reach a
 * known place, followed by the input under test and named dumps. Button click counters in the
 * dumps show that a key went through the button itself, and the scene, game state and HUD values
 * show the effect. The curtain test also dumps partway through scene changes, so its frame counts
 * matter.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/app/GameRunner.h"

namespace {

using nlohmann::json;

// The strings below are built from this one, so it has to be defined first: globals in one file
// are initialised from top to bottom.
const std::string kOpenMenu = "frames 30\n";
// The first mode chosen with keys: the first step shows the highlight on it.
const std::string kPlayByKeys = kOpenMenu + "key down\nkey enter\nwait 1.5\n";
// Blitz level 1 lost by waiting out its 10 s bar, with the panel's entrance played out.
const std::string kLostByKeys = kOpenMenu + "key down\nkey down\nkey down\nkey enter\nwait 1.5\nwait 12\n";

// Gives null when the dump has no curtain, which is how a test tells that a scene change is over.
// The pointer reaches into the dump, so the dump must outlive it.
const json* Curtain(const json& dump) {
  return GameRunner::FindObject(dump, "Canvas/QZPullCurtain");
}

struct BackCase {
  // Used as the test name too, so it has to be unique and made of letters, digits and underscores.
  const char* name;
  std::string open;
  std::string back;
  // After the back input and a second and a half: the scene and the game state.
  std::string scene;
  // As dumped in kGameState: 1 for a level in play, 0 for the menu.
  int state;
};

void PrintTo(const BackCase& c, std::ostream* os) {
  *os << c.name;
}

class KeyBack : public ::testing::TestWithParam<BackCase> {};

}  // namespace

TEST_P(KeyBack, BackResumesThePauseAndLeavesTheGameOverPanelForTheMenu) {
  const BackCase& c = GetParam();
  GameRunner game;
  const std::optional<json> end =
      game.Run(c.open + game.DumpLine("open") + c.back + game.DumpLine("pressed") + "wait 1.5\n");
  ASSERT_TRUE(end) << game.Output();
  const json open = game.Dumped("open");
  // The paused state is 2 and the game-over panel's is 4, so one check serves both kinds of case
  // and proves that the opening worked.
  EXPECT_GE(open["play"]["kGameState"], 2) << "a panel is open";
  EXPECT_EQ(game.Dumped("pressed")["play"]["kGameState"], open["play"]["kGameState"])
      << "on the frame of the press the panel is still there";
  EXPECT_EQ((*end)["scene"], c.scene);
  EXPECT_EQ((*end)["play"]["kGameState"], c.state);
  EXPECT_EQ(GameRunner::FindObject(*end, "GamePause"), nullptr);
  EXPECT_EQ(game.LoggedErrors(), std::vector<std::string>());
}

INSTANTIATE_TEST_SUITE_P(
    Panels, KeyBack,
    ::testing::Values(
        BackCase{"pause_escape", kPlayByKeys + "key p\nframes 2\n", "key escape\n", "GameLayer", 1},
        BackCase{"pause_pad_b", kPlayByKeys + "pad start\nframes 2\n", "pad b\n", "GameLayer", 1},
        BackCase{"game_over_escape", kLostByKeys, "key escape\n", "Menu", 0},
        BackCase{"game_over_pad_b", kLostByKeys, "pad b\n", "Menu", 0}),
    [](const ::testing::TestParamInfo<BackCase>& info) { return std::string(info.param.name); });

TEST(KeyMenu, PadBQuitsAndMTogglesTheSoundSwitch) {
  GameRunner game;
  const std::optional<json> muted = game.Run(kOpenMenu + "key m\nframes 2\n");
  ASSERT_TRUE(muted) << game.Output();
  EXPECT_EQ((*muted)["prefs"]["AbleEffect"], 0);
  // Points into the dump held by muted, which therefore has to stay alive and unchanged while it
  // is used.
  const json* sound = GameRunner::FindObject(*muted, "Button/SoundButton");
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ((*sound)["ui"]["clicks"], 1) << "through the button's click";
  EXPECT_EQ((*sound)["ui"]["sprite"], "Assets/GameRes/Sprite/Res1/SoundOff");

  // Checks the exit status instead of a final state, because the program ends before the remaining
  // commands.
  const int status = game.Execute(kOpenMenu + "pad b\n" + game.DumpLine("after") + "frames 5\n");
  EXPECT_EQ(status, 0) << game.Output();
  EXPECT_FALSE(game.ReadDump("after")) << "nothing runs after the quit";
}

TEST(KeyMenu, TheHighlightSkipsTheHiddenLeaderboardButton) {
  GameRunner game;
  // Three modes, the sound switch, the two page buttons beside it, then round to the first mode: the
  // leaderboard button is hidden here.
  std::string script = kOpenMenu + "key down\n";
  std::vector<std::string> seen;
  for (int n = 0; n < 7; ++n) {
    // Dumps first and moves afterwards: step0 sees the first highlight, and step6, after six moves
    // over six buttons, is back on the first mode. The last key press is not dumped.
    script += game.DumpLine("step" + std::to_string(n)) + "key down\n";
  }
  ASSERT_EQ(game.Execute(script), 0) << game.Output();
  for (int n = 0; n < 7; ++n)
    seen.push_back(game.Dumped("step" + std::to_string(n))["focus"]["highlight"]);
  EXPECT_EQ(seen,
            (std::vector<std::string>{"Canvas/Menu/Button/1", "Canvas/Menu/Button/2", "Canvas/Menu/Button/3",
                                      "Canvas/Menu/Button/SoundButton", "Canvas/Menu/Button/MapButton",
                                      "Canvas/Menu/Button/DailyButton", "Canvas/Menu/Button/1"}));
}

struct BarCase {
  const char* name;
  std::string input;
  // The bar button that must have been clicked, and a HUD field with its value afterwards.
  std::string button;
  // The name kGameState is looked up in the play object itself, while other names are looked up in
  // its hud object.
  std::string field;
  int value;
};

void PrintTo(const BarCase& c, std::ostream* os) {
  *os << c.name;
}

class KeyBar : public ::testing::TestWithParam<BarCase> {};

TEST_P(KeyBar, KeysPressTheBottomBarsButtonsThroughTheirClicks) {
  const BarCase& c = GetParam();
  GameRunner game;
  const std::optional<json> end = game.Run(kPlayByKeys + c.input + "frames 2\n");
  ASSERT_TRUE(end) << game.Output();
  const json* button = GameRunner::FindObject(*end, "BottomUI/" + c.button);
  ASSERT_NE(button, nullptr);
  // Exactly one click proves that the key used the button and did not trigger it twice.
  EXPECT_EQ((*button)["ui"]["clicks"], 1);
  if (c.field == "kGameState")
    EXPECT_EQ((*end)["play"]["kGameState"], c.value);
  else
    EXPECT_EQ((*end)["play"]["hud"][c.field], c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyBar,
    ::testing::Values(BarCase{"key_1", "key 1\n", "PauseButton", "kGameState", 2},
                      BarCase{"key_escape", "key escape\n", "PauseButton", "kGameState", 2},
                      BarCase{"pad_start", "pad start\n", "PauseButton", "kGameState", 2},
                      BarCase{"key_2", "key 2\n", "RefreshButton/Button", "mRefreshPropNum", 0},
                      BarCase{"pad_x", "pad x\n", "RefreshButton/Button", "mRefreshPropNum", 0},
                      BarCase{"key_3", "key 3\n", "MagnifierButton/Button", "magnifiers", 49},
                      BarCase{"pad_y", "pad y\n", "MagnifierButton/Button", "magnifiers", 49},
                      BarCase{"key_4", "key 4\n", "BombButton/Button", "mBombPropNum", 1},
                      BarCase{"pad_rb", "pad rb\n", "BombButton/Button", "mBombPropNum", 1}),
    [](const ::testing::TestParamInfo<BarCase>& info) { return std::string(info.param.name); });

// The clearing curtain lets the bar's buttons be pressed, as the tiles already are; a covering curtain
// still blocks, so a second press on the way out changes nothing.
TEST(KeyCurtain, TheBarRespondsWhileTheCurtainClearsAndACoverStillBlocks) {
  GameRunner game;
  // The 62 frames are chosen to land after the new scene has loaded but before the curtain is
  // gone, and the 20 frames to land while the next curtain covers the screen. A change in the
  // curtain's timing means adjusting both.
  const std::optional<json> end = game.Run(
      kOpenMenu + "click Button/1\nframes 62\n" + game.DumpLine("clearing") +
      "click BottomUI/PauseButton\nframes 2\n" + game.DumpLine("paused") + "click GamePause/2\nframes 20\n" +
      game.DumpLine("covering") + "click GamePause/3\nwait 1.5\n");
  ASSERT_TRUE(end) << game.Output();
  const json clearing = game.Dumped("clearing");
  // Tells a dump taken too early, still in the menu, from one taken too late, when the curtain
  // checked below would be missing.
  ASSERT_EQ(clearing["scene"], "GameLayer");
  const json* curtain = Curtain(clearing);
  ASSERT_NE(curtain, nullptr) << "the curtain is still clearing";
  EXPECT_GT((*curtain)["ui"]["alpha"].get<double>(), 0.5);
  EXPECT_EQ(game.Dumped("paused")["play"]["kGameState"], 2) << "the pause button took the press";

  const json covering = game.Dumped("covering");
  ASSERT_NE(Curtain(covering), nullptr);
  // Without the block, the click on the panel's third button would have led to the menu.
  EXPECT_EQ((*end)["scene"], "GameLayer")
      << "the press under the covering curtain did not reach the menu button";
  EXPECT_EQ((*end)["play"]["kGameState"], 1);
}

TEST(KeyScript, UnknownKeyAndPadNamesStopTheRunWithTheirLine) {
  GameRunner game;
  for (const std::string line : {"key q", "pad z", "key stickup"}) {
    EXPECT_EQ(game.Execute(kOpenMenu + line + "\n"), 2) << line;
    EXPECT_NE(game.Output().find("error: line 2: unknown"), std::string::npos) << game.Output();
  }
}

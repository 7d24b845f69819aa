// The level map in the real game, driven headless: opened from the menu, scrolled by a finger, the wheel,
// the keys and the pad, a level played from it and its stars seen afterwards.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "tests/app/GameRunner.h"

namespace {

using nlohmann::json;

// Two frames after the click are enough for the map to be open and in the dump.
const std::string kOpenMap = "frames 30\nclick Button/MapButton\nframes 2\n";
// The runner's screen: 1080 x 1920, 3.2 pixels a canvas unit, six levels a row.
constexpr float kPixelsPerUnit = 1920.0f / 600;
// 58 canvas units a row times 3.2 gives 185.6 pixels.
constexpr float kRowPixels = 58 * kPixelsPerUnit;

// A best result for every level before `pLevel`, then `pEntry` for it.
std::string BestUpTo(int pLevel, const std::string& pEntry) {
  std::string text;
  for (int level = 1; level < pLevel; ++level)
    text += "2.500.100.1,";
  return text + pEntry;
}

// Scripts take whole pixels, so 699.6 is written as 700.
std::string Point(float pX, float pY) {
  return std::to_string(static_cast<int>(std::lround(pX))) + " " +
         std::to_string(static_cast<int>(std::lround(pY)));
}

// A finger that drags the list down the screen by pPixels, rests, and lets go: no fling.
std::string SlowDrag(float pPixels) {
  // The start depends on the direction so that the longest drag used, 900 pixels, stays on the
  // 1920-pixel screen: from 700 down to 1600, or from 1300 up to 400. The 0.2 s rest before
  // letting go lets the finger's speed die away.
  const float from = pPixels > 0 ? 700 : 1300;
  return "down " + Point(540, from) + "\nmove " + Point(540, from + pPixels / 2) + "\nmove " +
         Point(540, from + pPixels) + "\nwait 0.2\nup " + Point(540, from + pPixels) + "\nwait 0.2\n";
}

// The dumped map's entry for a level, if its cell is on screen.
std::optional<json> Shown(const json& pDump, int pLevel) {
  for (const json& level : pDump["map"]["levels"]) {
    if (level["level"] == pLevel)
      return level;
  }
  return std::nullopt;
}

// The level's cell when it lies well inside the window, clear of the bars.
std::optional<json> Tappable(const json& pDump, int pLevel) {
  const std::optional<json> level = Shown(pDump, pLevel);
  // An entry can come without a position, and such a level cannot be tapped.
  if (!level || !level->contains("y"))
    return std::nullopt;
  const float y = (*level)["y"];
  const float top = pDump["map"]["window"][0];
  const float bottom = pDump["map"]["window"][1];
  // Keeps a full row, 185.6 pixels, away from both ends of the window, so the tap cannot land on a
  // bar.
  return y > top + kRowPixels && y < bottom - kRowPixels ? level : std::nullopt;
}

// Adds slow drags to the script until the level can be tapped; nothing when it never comes into view.
std::optional<std::string> ScrollUntilTappable(GameRunner& pGame, std::string pScript, int pLevel) {
  // Every try plays the whole script again from the start of the game with one more drag at its
  // end. That works because the same script brings the list to the same place, and for the same
  // reason the caller can replay the returned script, which ends with the tap.
  for (int tries = 0; tries < 12; ++tries) {
    const std::optional<json> dump = pGame.Run(pScript);
    if (!dump)
      return std::nullopt;
    if (const std::optional<json> level = Tappable(*dump, pLevel))
      return pScript + "tap " + Point((*level)["x"], (*level)["y"]) + "\n";
    // Rows between the level and the middle of the window, at most three screens' worth a drag.
    const json& map = (*dump)["map"];
    const int columns = map["columns"];
    const int middle = (map["firstLevel"].get<int>() + map["lastLevel"].get<int>()) / 2;
    // Whole rows by integer division, positive when the level lies above the middle, which drags
    // the list down. With six columns, a middle of 150 and level 137 the rows are 24 and 22, so
    // the drag is 2 rows or 371.2 pixels. A larger distance is cut to 900 pixels and the next try
    // covers more of it.
    const float rows = static_cast<float>((middle - 1) / columns - (pLevel - 1) / columns);
    pScript += SlowDrag(std::clamp(rows * kRowPixels, -900.0f, 900.0f));
  }
  return std::nullopt;
}

TEST(LevelMapJourney, AFlingCarriesTheListToALevelThatPlaysAndShowsItsNewStarsAfterTheWin) {
  GameRunner game("map");
  // Level 137 starts with one star and lies far above level 400, where the map opens, so it can
  // only be reached by scrolling and its result can still improve.
  game.UseStore({{"kMode1MaxLevelKey", 400},
                 {"kMode1LevelBestKey", BestUpTo(137, "1.100.190.0")},
                 {"FirstEnterGame", 888},
                 {"MagnifierNumKey", 50}});
  // The finger travels 460 pixels down the screen in five frames and lets go while still moving.
  const std::string drag =
      "down 540 600\nmove 540 660\nmove 540 740\nmove 540 840\nmove 540 950\nmove 540 1060\n";
  // Kept in a variable because the search for level 137 goes on from this same fling and adds its
  // drags behind it.
  std::string script = kOpenMap + game.DumpLine("opened") + drag + game.DumpLine("dragged") +
                       "up 540 1060\n" + game.DumpLine("released") + "wait 4\n";
  const std::optional<json> settled = game.Run(script);
  ASSERT_TRUE(settled) << game.Output();
  const json opened = game.Dumped("opened")["map"];
  const json dragged = game.Dumped("dragged")["map"];
  const json released = game.Dumped("released")["map"];
  const json& rest = (*settled)["map"];
  ASSERT_TRUE(opened["open"].get<bool>());
  EXPECT_EQ(opened["unlocked"], 400);
  EXPECT_TRUE(Shown(game.Dumped("opened"), 400)) << "the map opens on the highest open level";
  EXPECT_FALSE(Shown(game.Dumped("opened"), 137));
  // 136 levels with two stars and one with a single star make 273.
  EXPECT_EQ(opened["totalStars"], 136 * 2 + 1);
  // 460 pixels are 143.75 canvas units, the unit in which the map gives its offset.
  const float fingerTravel = 460 / kPixelsPerUnit;
  // The offset falls as the finger moves down, hence opened minus dragged.
  EXPECT_NEAR(opened["offset"].get<float>() - dragged["offset"].get<float>(), fingerTravel, 0.5f)
      << "the list follows the finger";
  EXPECT_LT(released["velocity"].get<float>(), 0) << "the release flings the list on towards level 1";
  EXPECT_GT(dragged["offset"].get<float>() - rest["offset"].get<float>(), fingerTravel)
      << "the fling goes on well past where the finger let go";
  EXPECT_FALSE(rest["moving"].get<bool>()) << "and slows to a stop";
  // Offset 0 is the top of the list, so even a long fling must not come to rest beyond it.
  EXPECT_GE(rest["offset"].get<float>(), 0);

  const std::optional<std::string> tapped = ScrollUntilTappable(game, script, 137);
  ASSERT_TRUE(tapped) << "level 137 never came into view\n" << game.Output();
  const std::string open = *tapped + "wait 1.5\n";
  const std::optional<json> play = game.Run(open);
  ASSERT_TRUE(play) << game.Output();
  EXPECT_EQ((*play)["scene"], "GameLayer");
  EXPECT_EQ((*play)["play"]["kGameMode"], 1);
  EXPECT_EQ((*play)["play"]["kCurrentLevel"], 137);

  // Starts over from the menu with the same scrolling and tap, then plays the level to its last
  // pair.
  const std::optional<GameRunner::Cleared> cleared = game.WinLevel(open);
  ASSERT_TRUE(cleared) << game.Output();
  // The panel's first button leads to the menu, from where the map is opened a second time in the
  // same run.
  const std::string back = "click GameOver/Board/1\nwait 1.5\nclick Button/MapButton\nframes 2\n";
  const std::optional<json> after = game.Run(cleared->script + "wait 3\n" + game.DumpLine("over") + back);
  ASSERT_TRUE(after) << game.Output();
  const json over = game.Dumped("over");
  EXPECT_EQ(over["play"]["root"]["mStarsNum"], 3);
  EXPECT_TRUE(GameRunner::IsActive(over, "Title/NewBest")) << "three stars beat the one kept";
  // A prefix is compared: the 136 earlier entries must be unchanged and level 137 must now begin
  // with three stars, while its score and time, which depend on the play, are left open.
  EXPECT_TRUE(over["prefs"]["kMode1LevelBestKey"].get<std::string>().starts_with(BestUpTo(137, "3.")));
  EXPECT_EQ(over["prefs"]["kMode1MaxLevelKey"], 400) << "a replay unlocks nothing new";

  const std::optional<json> level = Shown(*after, 137);
  ASSERT_TRUE(level) << "the map opens again on the level just played";
  EXPECT_EQ((*level)["stars"], 3);
  // Only level 137 changed, from one star to three, so the total rises from 273 to 275.
  EXPECT_EQ((*after)["map"]["totalStars"], 136 * 2 + 3);
  EXPECT_EQ(game.LoggedErrors(), std::vector<std::string>());
}

TEST(LevelMapJourney, ALockedLevelDoesNothingAndAnOpenOnePlays) {
  GameRunner game("locked");
  game.UseStore({{"kMode1MaxLevelKey", 5}});
  const std::optional<json> opened = game.Run(kOpenMap);
  ASSERT_TRUE(opened) << game.Output();
  // With 5 as the highest open level, 9 is locked and 4 is open, and both are on screen without
  // scrolling.
  const std::optional<json> locked = Shown(*opened, 9);
  const std::optional<json> open = Shown(*opened, 4);
  ASSERT_TRUE(locked && open);
  EXPECT_TRUE((*locked)["locked"].get<bool>());
  EXPECT_FALSE((*open)["locked"].get<bool>());

  // A new run opens the map in the same way, so the positions from the first dump still hold.
  const std::optional<json> after =
      game.Run(kOpenMap + "tap " + Point((*locked)["x"], (*locked)["y"]) + "\nwait 1.5\n");
  ASSERT_TRUE(after) << game.Output();
  EXPECT_EQ((*after)["scene"], "Menu");
  EXPECT_TRUE((*after)["map"]["open"].get<bool>());
  EXPECT_EQ((*after)["play"]["kCurrentLevel"], 1);

  // Both taps in one run: the locked level must not leave the map in a state where it ignores the
  // next tap.
  const std::optional<json> played =
      game.Run(kOpenMap + "tap " + Point((*locked)["x"], (*locked)["y"]) + "\nframes 5\ntap " +
               Point((*open)["x"], (*open)["y"]) + "\nwait 1.5\n");
  ASSERT_TRUE(played) << game.Output();
  EXPECT_EQ((*played)["scene"], "GameLayer");
  EXPECT_EQ((*played)["play"]["kCurrentLevel"], 4);
  EXPECT_EQ((*played)["prefs"]["kMode1MaxLevelKey"], 5);
}

// Script commands without their line ends, which the tests add. The cases fill the fields by
// position, so their order matters.
struct Controls {
  const char* name;
  std::string down, left, right, up, press, back;
};

class LevelMapKeys : public ::testing::TestWithParam<Controls> {};

TEST_P(LevelMapKeys, TheHighlightWalksTheLevelsAndTabsAndStartsALevel) {
  const Controls& c = GetParam();
  GameRunner game(c.name);
  game.UseStore({{"kMode1MaxLevelKey", 5}, {"kMode2MaxLevelKey", 30}});
  // Two frames after each press let the game act on it before the next press or dump.
  const auto key = [](const std::string& pKey) { return pKey + "\nframes 2\n"; };
  // The menu's highlight: three modes, the sound switch, then the map button.
  std::string script = "frames 30\n";
  for (int n = 0; n < 5; ++n)
    script += key(c.down);
  script += game.DumpLine("menu") + key(c.press) + game.DumpLine("open");
  // The first press down only shows the highlight, on level 5. Left then moves it to 4, still in
  // the first row of six, so one press up reaches the tabs.
  script += key(c.down) + game.DumpLine("revealed") + key(c.left) + game.DumpLine("left");
  // Right moves from the first tab to the second, and the press switches the mode while the
  // highlight stays on that tab.
  script += key(c.up) + game.DumpLine("tab") + key(c.right) + key(c.press) + game.DumpLine("mode2");
  script += key(c.down) + key(c.down) + key(c.right) + game.DumpLine("chosen") + key(c.press) + "wait 1.5\n";
  const std::optional<json> end = game.Run(script);
  ASSERT_TRUE(end) << game.Output();
  EXPECT_EQ(game.Dumped("menu")["focus"]["highlight"], "Canvas/Menu/Button/MapButton");
  EXPECT_TRUE(game.Dumped("open")["map"]["open"].get<bool>());
  EXPECT_EQ(game.Dumped("revealed")["map"]["focusLevel"], 5) << "on the highest open level";
  EXPECT_EQ(game.Dumped("left")["map"]["focusLevel"], 4);
  EXPECT_EQ(game.Dumped("tab")["map"]["focusButton"], "Canvas/LevelMap/Tabs/1") << "up from the first row";
  const json mode2 = game.Dumped("mode2")["map"];
  EXPECT_EQ(mode2["mode"], 2);
  EXPECT_EQ(mode2["focusButton"], "Canvas/LevelMap/Tabs/2");
  // Mode 2 opens on level 30, in the middle: down from the tabs goes to the first row shown whole.
  const json chosen = game.Dumped("chosen")["map"];
  // The exact level depends on how the list is placed, so the test takes it from the dump, checks
  // only its column and later expects the game to start that same level.
  const int focus = chosen["focusLevel"];
  ASSERT_GT(focus, 0);
  // Levels count from 1, so 2, 8 and 14 all leave 1 here: down twice keeps the first column and
  // right moves to the second.
  EXPECT_EQ((focus - 1) % 6, 1) << "the second level of a row";
  EXPECT_EQ((*end)["scene"], "GameLayer");
  EXPECT_EQ((*end)["play"]["kGameMode"], 2);
  EXPECT_EQ((*end)["play"]["kCurrentLevel"], focus);
  EXPECT_EQ(game.LoggedErrors(), std::vector<std::string>());
}

TEST_P(LevelMapKeys, BackClosesTheMapAndTheMenuSleepsWhileItIsOpen) {
  const Controls& c = GetParam();
  GameRunner game(c.name);
  // The same key is pressed with the map open and again after it has closed, and only the second
  // press may change the setting. The map is opened with a click here, so the controls under test
  // supply only the back command.
  const std::optional<json> end = game.Run(kOpenMap + "key m\nframes 2\n" + game.DumpLine("muted") + c.back +
                                           "\nframes 2\n" + game.DumpLine("closed") + "key m\nframes 2\n");
  ASSERT_TRUE(end) << game.Output();
  EXPECT_EQ(game.Dumped("muted")["prefs"]["AbleEffect"], 888) << "the menu's M sleeps under the map";
  EXPECT_FALSE(game.Dumped("closed")["map"]["open"].get<bool>());
  EXPECT_EQ(game.Dumped("closed")["scene"], "Menu") << "back closed the map, not the game";
  EXPECT_EQ((*end)["prefs"]["AbleEffect"], 0) << "and the menu is awake again";
}

INSTANTIATE_TEST_SUITE_P(
    Controls, LevelMapKeys,
    ::testing::Values(Controls{"keys", "key down", "key left", "key right", "key up", "key enter",
                               "key escape"},
                      Controls{"pad", "pad down", "pad left", "pad right", "pad up", "pad a", "pad b"}),
    [](const ::testing::TestParamInfo<Controls>& info) { return std::string(info.param.name); });

// Two notches towards the end must move the list by two rows of 58 units, 116 in all. The 500
// notches back are far more than the list needs, so the offset has to stop at exactly 0 with level
// 1 first.
TEST(LevelMapJourney, TheWheelScrollsARowANotchAndStopsAtTheTop) {
  GameRunner game("wheel");
  game.UseStore({{"kMode1MaxLevelKey", 400}});
  const std::optional<json> top = game.Run(kOpenMap + game.DumpLine("opened") + "wheel -2\nwait 1\n" +
                                           game.DumpLine("down") + "wheel 500\nwait 2\n");
  ASSERT_TRUE(top) << game.Output();
  const float opened = game.Dumped("opened")["map"]["offset"];
  EXPECT_NEAR(game.Dumped("down")["map"]["offset"].get<float>() - opened, 2 * 58, 0.5f);
  EXPECT_FLOAT_EQ((*top)["map"]["offset"].get<float>(), 0);
  EXPECT_EQ((*top)["map"]["firstLevel"], 1);
}

}  // namespace

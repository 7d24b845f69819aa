/*
 * Sends the running game to the background at different moments and compares dumps taken before
 * and after. One test covers the menu, a running level, a level already paused and the resume; the
 * other covers a finished level. Each test plays one script in a single run and then reads its
 * named dumps, so the later states build on the earlier ones. Small helpers read the sounds, the
 * pause panels and the two HUD timers from a dump.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "tests/app/GameRunner.h"

namespace {

using nlohmann::json;

const char* const kOpenMenu = "frames 30\n";

// The wait gives the level time to replace the menu before the next command or dump.
std::string ModeButton(int pMode) {
  return "click Button/" + std::to_string(pMode) + "\nwait 1.5\n";
}

bool IsPlaying(const json& pDump, const std::string& pSound) {
  const std::vector<std::string> playing = GameRunner::PlayingSounds(pDump);
  return std::find(playing.begin(), playing.end(), pSound) != playing.end();
}

// The pause panels among the objects and everything below them.
int PausePanels(const json& pObjects) {
  // Counts through the whole tree instead of stopping at the first match, so a second panel opened
  // by a repeated "background" is noticed.
  int count = 0;
  for (const json& object : pObjects)
    count += (object["name"] == "GamePause" ? 1 : 0) + PausePanels(object["children"]);
  return count;
}

double Clock(const json& pDump) {
  return pDump["play"]["hud"]["mGameTimeIndex"].get<double>();
}
double Bar(const json& pDump) {
  return pDump["play"]["hud"]["mProgressBarTimeIndex"].get<double>();
}

// The menu ignores it; in a level it pauses behind the pause panel, stays paused however long the game is
// away and however often it leaves again, and the panel's resume goes on from where the clock stood.
TEST(LeaveForeground, PausesALevelUntilThePlayerResumes) {
  GameRunner game;
  // The game is sent away twice with no frame between, then once more after 10 s of pause, so both
  // a burst and a late repeat meet the open panel.
  const std::optional<json> end =
      game.Run(kOpenMenu + game.DumpLine("menu") + "background\nframes 2\n" + game.DumpLine("menuAway") +
               ModeButton(1) + game.DumpLine("play") + "background\nbackground\nframes 2\n" +
               game.DumpLine("paused") + "wait 10\nbackground\nwait 1\n" + game.DumpLine("held") +
               "click GamePause/1\nwait 1\n" + game.DumpLine("resumed"));
  ASSERT_TRUE(end) << game.Output();
  const json menu = game.Dumped("menu");
  const json menuAway = game.Dumped("menuAway");
  const json play = game.Dumped("play");
  const json paused = game.Dumped("paused");
  const json held = game.Dumped("held");
  const json resumed = game.Dumped("resumed");

  EXPECT_EQ(menuAway["scene"], "Menu");
  // Compared with the dump taken just before leaving, so the check does not depend on which state
  // or music the menu has.
  EXPECT_EQ(menuAway["play"]["kGameState"], menu["play"]["kGameState"]);
  EXPECT_EQ(menuAway["timeScale"], 1.0);
  EXPECT_EQ(GameRunner::PlayingSounds(menuAway), GameRunner::PlayingSounds(menu));

  ASSERT_EQ(play["scene"], "GameLayer");
  EXPECT_EQ(play["play"]["kGameState"], 1);
  EXPECT_TRUE(IsPlaying(play, "GL_Bk"));

  EXPECT_EQ(paused["play"]["kGameState"], 2);
  EXPECT_EQ(paused["timeScale"], 0.0);
  EXPECT_FALSE(IsPlaying(paused, "GL_Bk")) << "pausing stops the music";
  EXPECT_TRUE(GameRunner::IsActive(paused, "GamePause"));
  EXPECT_EQ(PausePanels(paused["objects"]), 1);

  EXPECT_EQ(held["play"]["kGameState"], 2) << "no resume by itself";
  EXPECT_EQ(held["timeScale"], 0.0);
  EXPECT_FALSE(IsPlaying(held, "GL_Bk"));
  EXPECT_EQ(PausePanels(held["objects"]), 1);
  // Exact equality is right here: with the time scale at 0 nothing may be added to either timer.
  EXPECT_EQ(Clock(held), Clock(paused));
  EXPECT_EQ(Bar(held), Bar(paused));

  EXPECT_EQ(resumed["play"]["kGameState"], 1);
  EXPECT_EQ(resumed["timeScale"], 1.0);
  EXPECT_EQ(PausePanels(resumed["objects"]), 0);
  EXPECT_TRUE(IsPlaying(resumed, "GL_Bk"));
  // The script waits 1 s after pressing resume, so the clock must have moved, but by less than
  // that second. Had the time away counted, the difference would be above 11.
  EXPECT_GT(Clock(resumed), Clock(paused));
  EXPECT_LT(Clock(resumed) - Clock(paused), 1.0) << "the 11 s away were not counted";
  // The bar's timer must resume in step with the clock; the tolerance only absorbs rounding.
  EXPECT_NEAR(Bar(resumed) - Bar(paused), Clock(resumed) - Clock(paused), 1e-4);
  EXPECT_EQ(game.LoggedErrors(), std::vector<std::string>());
}

// Blitz level 1 runs out after 9.95 s: the game-over panel stays as it is.
TEST(LeaveForeground, LeavesTheGameOverPanelAlone) {
  GameRunner game;
  // The waits add up to 12.5 s, well past the level's 9.95 s, so the panel is up before the game
  // first leaves.
  const std::optional<json> end = game.Run(kOpenMenu + ModeButton(3) + "wait 11\n" + game.DumpLine("over") +
                                           "background\nframes 2\nbackground\nwait 1\n");
  ASSERT_TRUE(end) << game.Output();
  const json over = game.Dumped("over");
  ASSERT_EQ(over["play"]["kGameState"], 4);
  EXPECT_EQ((*end)["play"]["kGameState"], 4);
  EXPECT_EQ((*end)["timeScale"], over["timeScale"]);
  EXPECT_EQ(PausePanels((*end)["objects"]), 0);
  EXPECT_TRUE(GameRunner::IsActive(*end, "GameOver/Board/2"));
  EXPECT_EQ(game.LoggedErrors(), std::vector<std::string>());
}

}  // namespace

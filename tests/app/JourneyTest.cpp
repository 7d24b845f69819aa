/*
 * Plays whole sessions through scripted input and checks the state dumped along the way. A test
 * builds one long script in which clicks and waits alternate with named dump lines, runs it, then
 * reads the dumps back by name and compares them with each other and with the state at the end of
 * the run. Saved preferences are the main evidence of what a step recorded, and a second run with
 * Save::kKeep shows what survives a restart. Dumps can be read only after the run that writes
 * them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/app/GameRunner.h"

namespace {

using nlohmann::json;
using Save = GameRunner::Save;

// The value the preferences hold for a switch that is on; one that is off holds 0.
constexpr int kYes = 888;
const char* const kOpenMenu = "frames 30\n";

// For mode 2 this gives kMode2MaxLevelKey, the highest level unlocked; the finish key below holds
// the highest level won, so after a win at level 1 they read 2 and 1.
std::string MaxLevelKey(int pMode) {
  return "kMode" + std::to_string(pMode) + "MaxLevelKey";
}
std::string FinishLevelKey(int pMode) {
  return "kMode" + std::to_string(pMode) + "MaxFinishLevelKey";
}
// The wait gives the change to the play scene time to finish, so that a dump or click placed after
// it meets the new level.
std::string ModeButton(int pMode) {
  return "click Button/" + std::to_string(pMode) + "\nwait 1.5\n";
}
// Starts from a running level. The two frames let the panel appear before its third button is
// clicked, and the wait covers the way back to the menu.
const std::string kPauseToMenu = "click BottomUI/PauseButton\nframes 2\nclick GamePause/3\nwait 1.5\n";

// Either key counts: a mode gets the first as soon as it is entered and the second only after a
// win.
bool HasModeKeys(const json& pDump, int pMode) {
  return pDump["prefs"].contains(MaxLevelKey(pMode)) || pDump["prefs"].contains(FinishLevelKey(pMode));
}

bool IsPlaying(const json& pDump, const std::string& pSound) {
  const std::vector<std::string> playing = GameRunner::PlayingSounds(pDump);
  return std::find(playing.begin(), playing.end(), pSound) != playing.end();
}

// Counts over the numbers 1 to 3, so the prefix Yellow0 stands for Yellow01, Yellow02 and
// Yellow03.
int ActiveChildren(const json& pDump, const std::string& pPath, const std::string& pPrefix) {
  int count = 0;
  for (int n = 1; n <= 3; ++n)
    count += GameRunner::IsActive(pDump, pPath + "/" + pPrefix + std::to_string(n)) ? 1 : 0;
  return count;
}

struct ModeJourney {
  int mode;
  // A mode this journey leaves alone until it is chosen at the end.
  int other;
};

// GoogleTest finds this by argument type to describe the parameter in a failure, so it has to stay
// in the namespace of ModeJourney.
void PrintTo(const ModeJourney& pJourney, std::ostream* pOut) {
  *pOut << "mode " << pJourney.mode << ", then mode " << pJourney.other;
}

class JourneyByMode : public ::testing::TestWithParam<ModeJourney> {};

// Fresh install, menu, the mode, one magnifier, a won level, the game-over panel's next level, pause, the
// menu; then the same save chooses another mode, which starts at its first level, and the played mode again,
// which starts at the level it unlocked.
TEST_P(JourneyByMode, WinUnlocksTheNextLevelOfThatModeOnly) {
  const int mode = GetParam().mode;
  const int other = GetParam().other;
  GameRunner game;
  const std::string open = kOpenMenu + game.DumpLine("menu") + ModeButton(mode) + game.DumpLine("play") +
                           "click BottomUI/MagnifierButton/Button\nframes 2\n" + game.DumpLine("magnified");
  // The opening commands go in, and what comes back carries a script that wins the level; the run
  // below appends the rest of the journey to it.
  const std::optional<GameRunner::Cleared> cleared = game.WinLevel(open);
  ASSERT_TRUE(cleared);

  const std::optional<json> end = game.Run(cleared->script + game.DumpLine("won") + "wait 3\n" +
                                           game.DumpLine("over") + "click GameOver/Board/3\nwait 1.5\n" +
                                           game.DumpLine("next") + "click BottomUI/PauseButton\nframes 2\n" +
                                           game.DumpLine("paused") + "click GamePause/3\nwait 1.5\n");
  ASSERT_TRUE(end) << game.Output();
  const json menu = game.Dumped("menu");
  const json play = game.Dumped("play");
  const json magnified = game.Dumped("magnified");
  const json won = game.Dumped("won");
  const json over = game.Dumped("over");
  const json next = game.Dumped("next");
  const json paused = game.Dumped("paused");

  // The dumps follow kGameState through its values: 0 in the menu, 1 in play, 2 paused, 3 when the
  // level is won and 4 once the game-over panel is up.
  EXPECT_EQ(menu["scene"], "Menu");
  EXPECT_EQ(menu["play"]["kGameState"], 0);
  // The whole object is compared, so one more stored key at this point fails the test.
  EXPECT_EQ(menu["prefs"], json({{"AbleEffect", kYes}, {"AbleMusic", kYes}, {"HadPlay", kYes}}))
      << "a fresh install stores the sound switches only";

  EXPECT_EQ(play["scene"], "GameLayer");
  EXPECT_EQ(play["play"]["kGameState"], 1);
  EXPECT_EQ(play["play"]["kGameMode"], mode);
  EXPECT_EQ(play["play"]["kCurrentLevel"], 1);
  EXPECT_EQ(play["prefs"][MaxLevelKey(mode)], 1);
  EXPECT_FALSE(play["prefs"].contains(FinishLevelKey(mode)));
  EXPECT_EQ(play["prefs"]["FirstEnterGame"], kYes);
  EXPECT_EQ(play["prefs"]["MagnifierNumKey"], 50) << "the first-entry gift";

  EXPECT_EQ(magnified["prefs"]["MagnifierNumKey"], 49);
  EXPECT_EQ(magnified["play"]["hud"]["mMagnifierPropNumText"], "49");
  // The 2 is added to the smaller side because sizes are unsigned and a subtraction could wrap
  // round.
  EXPECT_EQ(magnified["play"]["board"]["tiles"].size() + 2, play["play"]["board"]["tiles"].size())
      << "the magnifier plays one pair";

  EXPECT_EQ(won["play"]["kGameState"], 3);
  EXPECT_TRUE(won["play"]["root"]["mIsWin"].get<bool>());
  EXPECT_EQ(won["prefs"][FinishLevelKey(mode)], 1);
  EXPECT_EQ(won["prefs"][MaxLevelKey(mode)], 2);
  EXPECT_EQ(won["prefs"]["MagnifierNumKey"], 49) << "the reward comes with the panel";

  EXPECT_EQ(over["play"]["kGameState"], 4);
  // The count goes from 50 to 49 with the magnifier used, then to 51 with the reward for the win.
  EXPECT_EQ(over["prefs"]["MagnifierNumKey"], 49 + 2);
  EXPECT_TRUE(GameRunner::IsActive(over, "GameOver/Board/3"));
  EXPECT_FALSE(GameRunner::IsActive(over, "GameOver/Board/2")) << "no retry after a win";
  EXPECT_TRUE(GameRunner::IsActive(over, "GameOver/Board/RewardText"));
  // The yellow stars shown on the panel must agree with the number the game keeps.
  EXPECT_EQ(ActiveChildren(over, "GameOver/Board/Star", "Yellow0"), over["play"]["root"]["mStarsNum"]);

  EXPECT_EQ(next["scene"], "GameLayer");
  EXPECT_EQ(next["play"]["kGameState"], 1);
  EXPECT_EQ(next["play"]["kGameMode"], mode);
  EXPECT_EQ(next["play"]["kCurrentLevel"], 2);
  EXPECT_FALSE(next["play"]["board"]["tiles"].empty()) << "the next level is dealt";
  EXPECT_EQ(GameRunner::FindObject(next, "GameOver"), nullptr);
  EXPECT_EQ(next["play"]["hud"]["mMagnifierPropNumText"], "51");
  // Comparing all preferences also proves that entering level 2 does not raise the unlocked level;
  // only a win does.
  EXPECT_EQ(next["prefs"], over["prefs"]) << "the next-level button records nothing, no second gift";

  EXPECT_EQ(paused["play"]["kGameState"], 2);
  EXPECT_TRUE(GameRunner::IsActive(paused, "GamePause"));

  EXPECT_EQ((*end)["scene"], "Menu");
  EXPECT_EQ((*end)["play"]["kGameState"], 0);
  EXPECT_EQ((*end)["timeScale"], 1.0);
  EXPECT_EQ((*end)["prefs"], over["prefs"]) << "leaving through the pause panel records nothing";

  // Covers every dump of the first run, including its final state, so a key written for the other
  // mode at any of these moments is caught.
  for (const json* dump : {&menu, &play, &magnified, &won, &over, &next, &paused, &*end})
    EXPECT_FALSE(HasModeKeys(*dump, other)) << "mode " << other << " before it is played";

  // Keeps the save of the first run: the other mode is entered for the first time, left through
  // the pause panel, and the played mode is chosen again.
  const std::optional<json> again = game.Run(
      kOpenMenu + ModeButton(other) + game.DumpLine("other") + kPauseToMenu + ModeButton(mode), Save::kKeep);
  ASSERT_TRUE(again) << game.Output();
  const json otherPlay = game.Dumped("other");
  EXPECT_EQ(otherPlay["play"]["kGameMode"], other);
  EXPECT_EQ(otherPlay["play"]["kCurrentLevel"], 1);
  EXPECT_EQ(otherPlay["prefs"][MaxLevelKey(other)], 1);
  EXPECT_FALSE(otherPlay["prefs"].contains(FinishLevelKey(other)));
  EXPECT_EQ(otherPlay["prefs"][MaxLevelKey(mode)], 2);
  EXPECT_EQ(otherPlay["prefs"][FinishLevelKey(mode)], 1);
  EXPECT_EQ(otherPlay["prefs"]["MagnifierNumKey"], 51) << "the gift comes once per install";
  EXPECT_EQ((*again)["play"]["kGameMode"], mode);
  EXPECT_EQ((*again)["play"]["kCurrentLevel"], 2) << "the menu starts a mode at its unlocked level";
  EXPECT_EQ(game.LoggedErrors(), std::vector<std::string>());
}

// The pairs form a ring, so each mode is played through once and left alone once.
INSTANTIATE_TEST_SUITE_P(, JourneyByMode,
                         ::testing::Values(ModeJourney{1, 2}, ModeJourney{2, 3}, ModeJourney{3, 1}),
                         [](const ::testing::TestParamInfo<ModeJourney>& info) {
                           // Becomes part of the test name, which may hold only letters, digits
                           // and underscores and must be unique.
                           return "Mode" + std::to_string(info.param.mode);
                         });

// Mode 3 gives 10 s a pair at level 1: waiting past the time bar loses the level.
TEST(Journey, LossRecordsNothingAndRetryReplaysTheLevel) {
  GameRunner game;
  // Eleven seconds outlast the 10 s bar and leave room for the panel to open before it is dumped.
  const std::optional<json> end = game.Run(kOpenMenu + ModeButton(3) + game.DumpLine("play") + "wait 11\n" +
                                           game.DumpLine("over") + "click GameOver/Board/2\nwait 1.5\n");
  ASSERT_TRUE(end) << game.Output();
  const json play = game.Dumped("play");
  const json over = game.Dumped("over");

  EXPECT_EQ(over["play"]["kGameState"], 4);
  EXPECT_FALSE(over["play"]["root"]["mIsWin"].get<bool>());
  EXPECT_EQ(over["play"]["root"]["mStarsNum"], 0);
  EXPECT_EQ(over["prefs"], play["prefs"]) << "a loss writes no record and gives no magnifiers";
  EXPECT_EQ(over["prefs"][MaxLevelKey(3)], 1);
  EXPECT_FALSE(over["prefs"].contains(FinishLevelKey(3)));
  EXPECT_TRUE(GameRunner::IsActive(over, "GameOver/Board/2"));
  EXPECT_FALSE(GameRunner::IsActive(over, "GameOver/Board/3")) << "no next level after a loss";
  EXPECT_FALSE(GameRunner::IsActive(over, "GameOver/Board/RewardText"));
  EXPECT_EQ(ActiveChildren(over, "GameOver/Board/Star", "Yellow0"), 0);
  EXPECT_TRUE(IsPlaying(over, "GL_Fail"));

  EXPECT_EQ((*end)["scene"], "GameLayer");
  EXPECT_EQ((*end)["play"]["kGameState"], 1);
  EXPECT_EQ((*end)["play"]["kGameMode"], 3);
  EXPECT_EQ((*end)["play"]["kCurrentLevel"], 1);
  EXPECT_EQ(GameRunner::FindObject(*end, "GameOver"), nullptr) << "a new play scene";
  // A new clock can show little more than the 1.5 s waited after the click, while one carried over
  // would be past 10.
  EXPECT_LT((*end)["play"]["hud"]["mGameTimeIndex"], 2.0) << "the level's clock starts over";
  EXPECT_EQ((*end)["play"]["board"]["tiles"].size(), play["play"]["board"]["tiles"].size());
  EXPECT_EQ((*end)["prefs"], play["prefs"]);
  EXPECT_EQ(game.LoggedErrors(), std::vector<std::string>());
}

// Game time stands still behind the pause panel; resume acts once its press has played out.
TEST(Journey, PauseHoldsTheClockUntilResumeAndLeavesForTheMenu) {
  GameRunner game;
  // Two dumps are taken behind the panel, 2 s apart, to show that nothing moves there, and two
  // after the resume click, to separate the press from its effect.
  const std::optional<json> end = game.Run(
      kOpenMenu + ModeButton(1) + game.DumpLine("play") + "click BottomUI/PauseButton\nframes 2\n" +
      game.DumpLine("paused") + "wait 2\n" + game.DumpLine("held") + "click GamePause/1\nframes 2\n" +
      game.DumpLine("pressed") + "wait 1\n" + game.DumpLine("resumed") + kPauseToMenu);
  ASSERT_TRUE(end) << game.Output();
  const json play = game.Dumped("play");
  const json paused = game.Dumped("paused");
  const json held = game.Dumped("held");
  const json pressed = game.Dumped("pressed");
  const json resumed = game.Dumped("resumed");
  const auto clock = [](const json& dump) { return dump["play"]["hud"]["mGameTimeIndex"].get<double>(); };
  const auto bar = [](const json& dump) {
    return dump["play"]["hud"]["mProgressBarTimeIndex"].get<double>();
  };

  EXPECT_TRUE(IsPlaying(play, "GL_Bk"));
  EXPECT_EQ(paused["play"]["kGameState"], 2);
  EXPECT_EQ(paused["timeScale"], 0.0);
  EXPECT_TRUE(GameRunner::IsActive(paused, "GamePause"));
  EXPECT_FALSE(IsPlaying(paused, "GL_Bk")) << "pausing stops the music";
  // Exact equality is meant here: with a time scale of 0 nothing may be added to the clock, not
  // even a rounding error.
  EXPECT_EQ(clock(held), clock(paused));
  EXPECT_EQ(bar(held), bar(paused));
  EXPECT_EQ(pressed["play"]["kGameState"], 2) << "resume waits for its press animation";

  EXPECT_EQ(resumed["play"]["kGameState"], 1);
  EXPECT_EQ(resumed["timeScale"], 1.0);
  EXPECT_EQ(GameRunner::FindObject(resumed, "GamePause"), nullptr);
  EXPECT_TRUE(IsPlaying(resumed, "GL_Bk"));
  EXPECT_GT(clock(resumed), clock(paused));
  // Only part of the last second is played, since resuming waits for the press; had the pause been
  // counted, the difference would be above 2.
  EXPECT_LT(clock(resumed) - clock(paused), 1.0) << "the 2 s behind the panel were not counted";
  // The bar and the clock have to advance together, so neither may skip or repeat time when play
  // resumes.
  EXPECT_NEAR(bar(resumed) - bar(paused), clock(resumed) - clock(paused), 1e-4);

  EXPECT_EQ((*end)["scene"], "Menu");
  EXPECT_EQ((*end)["play"]["kGameState"], 0);
  EXPECT_EQ((*end)["timeScale"], 1.0);
  EXPECT_EQ((*end)["prefs"], play["prefs"]);
  EXPECT_EQ(game.LoggedErrors(), std::vector<std::string>());
}

// The switch is stored: a second run from the same save starts silent and shows the switch off.
TEST(Journey, SoundSwitchedOffStaysOffAfterRestart) {
  GameRunner game;
  const std::optional<json> off =
      game.Run(kOpenMenu + game.DumpLine("on") + "click Button/SoundButton\nframes 2\n");
  ASSERT_TRUE(off) << game.Output();
  const json on = game.Dumped("on");
  // A missing button gives an empty string, so the comparison fails with a readable message
  // instead of following a null pointer.
  const auto sprite = [](const json& dump) {
    const json* button = GameRunner::FindObject(dump, "Button/SoundButton");
    return button != nullptr ? (*button)["ui"]["sprite"].get<std::string>() : std::string();
  };
  EXPECT_EQ(sprite(on), "Assets/GameRes/Sprite/Res1/SoundOn");
  EXPECT_EQ(sprite(*off), "Assets/GameRes/Sprite/Res1/SoundOff");
  EXPECT_EQ((*off)["prefs"]["AbleEffect"], 0);
  EXPECT_EQ((*off)["prefs"]["AbleMusic"], 0);
  EXPECT_EQ((*off)["prefs"]["HadPlay"], kYes);

  // No click on the sound button here, so the silence can only come from the kept save.
  const std::optional<json> play = game.Run(kOpenMenu + game.DumpLine("menu") + ModeButton(1), Save::kKeep);
  ASSERT_TRUE(play) << game.Output();
  const json menu = game.Dumped("menu");
  EXPECT_EQ(sprite(menu), "Assets/GameRes/Sprite/Res1/SoundOff");
  EXPECT_EQ(menu["prefs"]["AbleEffect"], 0);
  EXPECT_EQ(menu["prefs"]["AbleMusic"], 0);
  EXPECT_EQ(menu["prefs"]["HadPlay"], kYes);
  EXPECT_EQ((*play)["scene"], "GameLayer");
  EXPECT_EQ(GameRunner::PlayingSounds(*play), std::vector<std::string>()) << "no music, no click";
  EXPECT_EQ(game.LoggedErrors(), std::vector<std::string>());
}

TEST(Journey, EscapeInTheMenuQuitsCleanly) {
  GameRunner game;
  // Execute is used for its exit status, as a run that quits early does not reach its end. The
  // std::string is needed because two character pointers cannot be added.
  const int status =
      game.Execute(kOpenMenu + std::string("key escape\n") + game.DumpLine("after") + "frames 5\n");
  EXPECT_EQ(status, 0) << game.Output();
  EXPECT_FALSE(game.ReadDump("after")) << "nothing runs after the quit";
  std::ifstream log(game.SaveDir() / "fruitlink.log");
  ASSERT_TRUE(log);
  std::string line, last;
  // Keeps the last line that is not empty, so trailing blank lines do not matter; the check on its
  // ending leaves room for a prefix before the message.
  while (std::getline(log, line)) {
    if (!line.empty())
      last = line;
  }
  EXPECT_TRUE(last.ends_with("fruitlink stops.")) << last;
}

}  // namespace

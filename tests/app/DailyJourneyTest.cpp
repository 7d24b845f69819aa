// The daily puzzle in the real game, driven headless with the game's clock set by the script: the board
// of a date, a scripted game's result, the streak over the days, a game across midnight, the share and
// the keys.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "tests/app/GameRunner.h"

namespace {

using nlohmann::json;
using Save = GameRunner::Save;

// Gives the script line that sets the game's clock. The scripts put it first, so the date is in
// place before the daily page opens.
std::string Clock(const std::string& pTime) {
  return "clock " + pTime + "\n";
}
// Starts at the menu and ends with the daily page open; the 30 frames let the menu settle before
// the click.
const std::string kOpenDaily = "frames 30\nclick Button/DailyButton\nframes 3\n";
// The wait covers the change from the menu to the level, so what follows in a script acts on the
// dealt board.
const std::string kPlayDaily = kOpenDaily + "click Body/Card/Play\nwait 1.5\n";
// Every magnifier removes a linkable pair: 27 of them clear the 54 tiles of the daily board.
std::string MagnifierWin() {
  std::string script;
  // The presses take 27 x 0.4 = 10.8 s of game time. Tests that use this script seed the store
  // with more than 27 magnifiers.
  for (int n = 0; n < 27; ++n)
    script += "key 3\nwait 0.4\n";
  // The last wait leaves time for the game-over panel, whose button kToMenu clicks next.
  return script + "wait 3\n";
}
const std::string kToMenu = "click GameOver/Board/1\nwait 1.5\n";

// Each date is played twice at different hours, both times from a fresh save, so equal grids show
// that neither the hour nor earlier progress affects the board.
TEST(DailyJourney, EachDateDealsItsOwnBoardTheSameInEveryRun) {
  GameRunner game("dates");
  std::vector<json> boards;
  for (const std::string date : {"2026-03-14", "2026-03-15", "2027-01-01"}) {
    SCOPED_TRACE(date);
    const std::optional<json> first = game.Run(Clock(date + " 08:00:00") + kPlayDaily);
    ASSERT_TRUE(first) << game.Output();
    const std::optional<json> again = game.Run(Clock(date + " 21:30:00") + kPlayDaily);
    ASSERT_TRUE(again) << game.Output();
    EXPECT_EQ((*first)["scene"], "GameLayer");
    EXPECT_EQ((*first)["daily"]["playing"], date);
    EXPECT_EQ((*first)["daily"]["levelSeed"], (*first)["daily"]["seed"]);
    EXPECT_EQ((*first)["play"]["kGameMode"], 1);
    EXPECT_EQ((*first)["play"]["kCurrentLevel"], 100) << "Classic's rules, level 100's time bar";
    EXPECT_EQ((*first)["play"]["board"]["grid"], (*again)["play"]["board"]["grid"]);
    boards.push_back((*first)["play"]["board"]["grid"]);
  }
  // The runner passes the same --seed to every run, so the difference between these boards comes
  // from the date.
  EXPECT_NE(boards[0], boards[1]);
  EXPECT_NE(boards[1], boards[2]);
}

// WinLevel first works out a script that clears the board, and that script is then run twice from
// the same seeded save, with the share added at its end.
TEST(DailyJourney, AScriptedGameGivesTheSameResultTwice) {
  GameRunner game("scripted");
  game.UseStore({{"MagnifierNumKey", 20}, {"FirstEnterGame", 888}});
  // A reshuffle, a bomb and a magnifier first, then the pairs the board leaves.
  const std::string open =
      Clock("2026-03-14 09:00:00") + kPlayDaily + "key 2\nwait 0.5\nkey 4\nwait 0.5\nkey 3\nwait 0.5\n";
  // Each round replays everything from the start and adds the pairs found on the board it reached.
  // This works only because the date, the seed and the store are the same in every round.
  const std::optional<GameRunner::Cleared> cleared = game.WinLevel(open);
  ASSERT_TRUE(cleared) << game.Output();
  const std::string script = cleared->script + "wait 3\nclick GameOver/Board/Share\nframes 2\n";
  std::vector<json> results;
  for (int run = 0; run < 2; ++run) {
    const std::optional<json> end = game.Run(script);
    ASSERT_TRUE(end) << game.Output();
    results.push_back((*end)["daily"]);
    EXPECT_EQ((*end)["play"]["kGameState"], 4);
  }
  const json& result = results[0]["result"];
  ASSERT_TRUE(result.is_object());
  EXPECT_TRUE(result["won"].get<bool>());
  // The opening keys used one magnifier and one bomb; the pairs after them are plain taps and add
  // to neither count.
  EXPECT_EQ(result["magnifiers"], 1);
  EXPECT_EQ(result["bombs"], 1);
  // Comparing the whole daily state makes the checks on the first run hold for the second one too.
  EXPECT_EQ(results[0], results[1]);
  EXPECT_EQ(results[0]["shareVia"], "clipboard") << "the desktop copies the result";
  const std::string text = results[0]["shareText"];
  EXPECT_TRUE(text.starts_with("水果连连看 每日挑战 2026-03-14\n")) << text;
  EXPECT_NE(text.find("放大镜 1 炸弹 1 连胜 1 天"), std::string::npos) << text;
  EXPECT_EQ(game.LoggedErrors(), std::vector<std::string>());
}

TEST(DailyJourney, TheStreakRunsOverDaysWonAndAMissedDayEndsIt) {
  GameRunner game("streak");
  game.UseStore({{"MagnifierNumKey", 500}, {"FirstEnterGame", 888}});
  // Wins the day's board, returns to the menu and reopens the page, so the final dump shows the
  // streak with that day counted. Only a fresh run seeds the store; the 500 magnifiers must last
  // for all three wins, 3 x 27 = 81.
  const auto day = [&](const std::string& pDate, Save pSave) {
    return game.Run(Clock(pDate + " 12:00:00") + kPlayDaily + MagnifierWin() + kToMenu + kOpenDaily, pSave);
  };
  const std::optional<json> first = day("2026-03-10", Save::kFresh);
  ASSERT_TRUE(first) << game.Output();
  EXPECT_EQ((*first)["daily"]["streak"], 1);
  const std::optional<json> second = day("2026-03-11", Save::kKeep);
  ASSERT_TRUE(second) << game.Output();
  EXPECT_EQ((*second)["daily"]["streak"], 2);
  // The next day, not played yet: yesterday's run still stands.
  const std::optional<json> waiting = game.Run(Clock("2026-03-12 07:00:00") + kOpenDaily, Save::kKeep);
  ASSERT_TRUE(waiting) << game.Output();
  EXPECT_EQ((*waiting)["daily"]["streak"], 2);
  EXPECT_EQ((*waiting)["daily"]["result"], nullptr);
  EXPECT_TRUE(GameRunner::IsActive(*waiting, "Body/Card/Play"));
  // March 12 is missed.
  const std::optional<json> after = day("2026-03-13", Save::kKeep);
  ASSERT_TRUE(after) << game.Output();
  // The wins of March 10 and 11 no longer count after the gap, so March 13 starts again at 1.
  EXPECT_EQ((*after)["daily"]["streak"], 1);
  // The calendar holds 30 days and ends with today: index 29 is March 13, 28 the missed March 12,
  // 27 and 26 the wins of March 11 and 10, and 25 is March 9, before the first game.
  const json& calendar = (*after)["daily"]["calendar"];
  ASSERT_EQ(calendar.size(), 30u);
  EXPECT_TRUE(calendar[29]["won"].get<bool>());
  EXPECT_EQ(calendar[28], nullptr);
  EXPECT_TRUE(calendar[27]["won"].get<bool>());
  EXPECT_TRUE(calendar[26]["won"].get<bool>());
  EXPECT_EQ(calendar[25], nullptr);
  // The stored text still begins with the first day won, so later results did not replace it.
  EXPECT_EQ((*after)["prefs"]["DailyResultKey"].get<std::string>().substr(0, 9), "20260310.");
  EXPECT_FALSE((*after)["prefs"].contains("kMode1MaxFinishLevelKey")) << "the daily unlocks no Classic level";
}

TEST(DailyJourney, AGameThatStraddlesMidnightCountsForTheDayItBegan) {
  GameRunner game("midnight");
  game.UseStore({{"MagnifierNumKey", 100}, {"FirstEnterGame", 888}});
  // Play starts ten seconds before midnight, and the waits up to the last magnifier come to 1.5 +
  // 26 x 0.4 = 11.9 s, so the board is cleared on the next day. The "over" dump is taken before
  // the game is left, the final one on the reopened page.
  const std::optional<json> end = game.Run(Clock("2026-03-14 23:59:50") + kPlayDaily + MagnifierWin() +
                                           game.DumpLine("over") + kToMenu + kOpenDaily);
  ASSERT_TRUE(end) << game.Output();
  const json over = game.Dumped("over")["daily"];
  EXPECT_EQ(over["today"], "2026-03-15") << "the game ended after midnight";
  EXPECT_EQ(over["playing"], "2026-03-14");
  EXPECT_EQ((*end)["prefs"]["DailyResultKey"].get<std::string>().substr(0, 11), "20260314.1.");
  EXPECT_EQ((*end)["daily"]["today"], "2026-03-15");
  EXPECT_EQ((*end)["daily"]["result"], nullptr) << "the new day is still to play";
  // The win belongs to March 14, which is now yesterday, so the streak stands although today has
  // no result.
  EXPECT_EQ((*end)["daily"]["streak"], 1);
  EXPECT_TRUE(GameRunner::IsActive(*end, "Body/Card/Play"));

  // A page left open over midnight turns to the new day.
  const std::optional<json> open =
      game.Run(Clock("2026-03-20 23:59:58") + kOpenDaily + game.DumpLine("before") + "wait 3\n");
  // This run starts from a fresh save and stays on the page; three seconds from 23:59:58 carry it
  // past midnight.
  ASSERT_TRUE(open) << game.Output();
  EXPECT_EQ(game.Dumped("before")["daily"]["today"], "2026-03-20");
  EXPECT_EQ(GameRunner::FindObject(game.Dumped("before"), "Body/Card/Day")->at("ui")["text"], "2026-03-20");
  EXPECT_EQ(GameRunner::FindObject(*open, "Body/Card/Day")->at("ui")["text"], "2026-03-21");
}

// One way to control the game without a pointer. Each command is a script line without its line
// break, which the test adds along with the frames to wait.
struct Controls {
  const char* name;
  std::string down;
  std::string press;
  std::string back;
};

class DailyKeys : public ::testing::TestWithParam<Controls> {};

// Opens the page, closes it, then opens it again and starts the game, with a dump after each of
// the first steps.
TEST_P(DailyKeys, ThePageOpensPlaysAndClosesWithoutAPointer) {
  const Controls& c = GetParam();
  GameRunner game(c.name);
  // The menu's highlight: three modes, the sound switch, the map, then the daily button.
  std::string script = Clock("2026-03-14 10:00:00") + "frames 30\n";
  for (int n = 0; n < 6; ++n)
    script += c.down + "\nframes 2\n";
  // No further move down follows the closing, so the highlight must still be on the daily button
  // for the next press to reopen the page.
  script += game.DumpLine("menu") + c.press + "\nframes 3\n" + game.DumpLine("page") + c.back +
            "\nframes 3\n" + game.DumpLine("closed") + c.press + "\nframes 3\n" + c.press + "\nframes 2\n" +
            c.press + "\nwait 1.5\n";
  const std::optional<json> end = game.Run(script);
  ASSERT_TRUE(end) << game.Output();
  EXPECT_EQ(game.Dumped("menu")["focus"]["highlight"], "Canvas/Menu/Button/DailyButton");
  EXPECT_TRUE(game.Dumped("page")["daily"]["open"].get<bool>());
  EXPECT_FALSE(game.Dumped("closed")["daily"]["open"].get<bool>());
  EXPECT_EQ(game.Dumped("closed")["scene"], "Menu");
  EXPECT_EQ((*end)["scene"], "GameLayer");
  EXPECT_EQ((*end)["daily"]["playing"], "2026-03-14");
}

INSTANTIATE_TEST_SUITE_P(Controls, DailyKeys,
                         ::testing::Values(Controls{"keys", "key down", "key enter", "key escape"},
                                           Controls{"pad", "pad down", "pad a", "pad b"}),
                         [](const ::testing::TestParamInfo<Controls>& info) {
                           // The test framework accepts only letters, digits and underscores in
                           // these names, and they must be unique. The same name also tags the
                           // runner's folder.
                           return std::string(info.param.name);
                         });

}  // namespace

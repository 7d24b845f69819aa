/*
 * Checks the play scene's HUD: which bars a screen gets, the time bar, pausing, the star rating,
 * and the buttons with their counters. Tests press buttons or feed events, step frames, and
 * compare the labels and bar fill with the board, the game state and the saved magnifiers. Two
 * clocks matter: the bar, which a removal refills in the per-pair modes, and mGameTimeIndex, which
 * adds up the whole time played and feeds the rating. Both move only in kInGamePlay, so time spent
 * paused or after the end must leave them as they were.
 */
#include "game/scene/GameUI.h"

#include <algorithm>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "game/props/LLKUIProp.h"
#include "game/scene/GameData.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "tests/game/PlaySceneFixture.h"
#include "toolkit/QZActionUI.h"

namespace {

class GameUITest : public PlaySceneFixture {
 protected:
  // Takes the bare prop name, such as Bomb, which becomes BottomUI/BombButton/Text.
  const platform::Text* Counter(const std::string& prop) const {
    return TextAt("BottomUI/" + prop + "Button/Text");
  }
  std::string CounterText(const std::string& prop) const { return Counter(prop)->mText; }
  // How many tiles of each kind are on the board.
  std::map<int, int> KindCounts() const {
    // The reshuffle must keep these counts, while a bomb must take out one whole entry.
    std::map<int, int> counts;
    for (const LLK* tile : Tiles())
      ++counts[tile->mState];
    return counts;
  }
  platform::InputEvent Escape() const { return {platform::InputEvent::Kind::kEscape, 0, {}, false}; }
  platform::InputEvent LeftForeground() const {
    return {platform::InputEvent::Kind::kLeftForeground, 0, {}, false};
  }
};

// A screen size, the top bar it should show and the one it should hide, whether that bar is scaled
// to the canvas width, and whether the bottom buttons shrink to 0.85.
struct LayoutCase {
  const char* name;
  int width;
  int height;
  const char* bar;
  const char* hidden;
  bool barFitted;
  bool buttonsShrunk;
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
  *os << c.name;
}

class GameUILayout : public GameUITest, public ::testing::WithParamInterface<LayoutCase> {};

}  // namespace

TEST_P(GameUILayout, BarsFollowTheScreensAspect) {
  const LayoutCase& c = GetParam();
  BuildPlay({.screenWidth = c.width, .screenHeight = c.height, .level = 37});
  Frame();
  // The canvas is 600 units high on these screens and its width follows the aspect: 1080 x 1920
  // gives 337.5, 768 x 1024 gives 450.
  const float canvasWidth = 600.0f * static_cast<float>(c.width) / static_cast<float>(c.height);
  platform::SceneObject* bar = mRoot->Find(c.bar);
  EXPECT_TRUE(bar->ActiveSelf());
  EXPECT_FALSE(mRoot->Find(c.hidden)->ActiveSelf());
  // A fitted bar is scaled by canvas width over its design width; the bar for tall screens keeps
  // scale 1.
  EXPECT_FLOAT_EQ(bar->LocalScale().x, c.barFitted ? canvasWidth / kTopWidth : 1.0f);
  EXPECT_FLOAT_EQ(bar->LocalScale().z, c.barFitted ? canvasWidth / kTopWidth : 1.0f);
  EXPECT_EQ(TextAt(std::string(c.bar) + "/LevelNum")->mText, "37");
  EXPECT_FLOAT_EQ(mRoot->Find("BottomUI")->LocalScale().y, canvasWidth / kBottomWidth);

  const float shrink = c.buttonsShrunk ? 0.85f : 1.0f;
  for (const char* child : {"PauseButton", "RefreshButton", "MagnifierButton", "BombButton"}) {
    EXPECT_FLOAT_EQ(mRoot->Find(std::string("BottomUI/") + child)->LocalScale().x, shrink) << child;
  }
  // The time bar that runs is the shown bar's.
  Frames(8);
  EXPECT_LT(FillOf(c.bar)->mFillAmount, 1.0f);
  // The hidden bar must stay full, which shows that the timer drives just the bar in use.
  EXPECT_EQ(FillOf(c.hidden)->mFillAmount, 1.0f);
}

// Height over width decides, and both limits belong to the upper side: 1449 / 1000 = 1.449 still
// shrinks the buttons while 1566 / 1080 = 1.45 does not, and 2159 / 1080 still gets TopUI while
// 2160 / 1080 = 2 gets TopUI02.
INSTANTIATE_TEST_SUITE_P(
    GameUI, GameUILayout,
    ::testing::Values(LayoutCase{"Tablet768x1024", 768, 1024, "TopUI", "TopUI02", true, true},
                      LayoutCase{"JustBelow145", 1000, 1449, "TopUI", "TopUI02", true, true},
                      LayoutCase{"Exactly145", 1080, 1566, "TopUI", "TopUI02", true, false},
                      LayoutCase{"Phone1080x1920", 1080, 1920, "TopUI", "TopUI02", true, false},
                      LayoutCase{"JustBelow2", 1080, 2159, "TopUI", "TopUI02", true, false},
                      LayoutCase{"Exactly2", 1080, 2160, "TopUI02", "TopUI", false, false},
                      LayoutCase{"Tall1080x2400", 1080, 2400, "TopUI02", "TopUI", false, false}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

// The magnifier counter comes from the saved number and lasts across levels; one reshuffle and two
// bombs come with the level.
TEST_F(GameUITest, ButtonsAndCountersStartWithTheLevelsProps) {
  BuildPlay({.store = {{"FirstEnterGame", 888}, {"MagnifierNumKey", 12}}});
  Frame();
  // The ids tell the four buttons apart; the paths differ because the pause button carries its
  // action itself and the props have it on a child.
  const std::vector<std::pair<std::string, int>> buttons = {{"PauseButton", 1},
                                                            {"RefreshButton/Button", 2},
                                                            {"MagnifierButton/Button", 3},
                                                            {"BombButton/Button", 4}};
  for (const auto& [path, id] : buttons) {
    const QZActionUI* action = mRoot->GetComponentAt<QZActionUI>("BottomUI/" + path);
    ASSERT_NE(action, nullptr) << path;
    EXPECT_EQ(action->mID, id) << path;
    EXPECT_TRUE(action->mIsExcuteRightNow) << path;
  }
  EXPECT_EQ(CounterText("Refresh"), "1");
  EXPECT_EQ(CounterText("Magnifier"), "12");
  EXPECT_EQ(CounterText("Bomb"), "2");
  EXPECT_EQ(Counter("Magnifier")->mFontSize, 14);
  EXPECT_EQ(Counter("Bomb")->mFontSize, kCounterFontSize);
}

namespace {

// A level whose bar length is a whole number of quarter seconds, so that the half and the end fall
// on exact frames.
struct TimerCase {
  const char* name;
  GameMode mode;
  int level;
  // Quarter-second frames to half the bar, and the frame in which it runs out.
  int halfFrames;
  int lossFrame;
};

void PrintTo(const TimerCase& c, std::ostream* os) {
  *os << c.name;
}

class GameUITimer : public GameUITest, public ::testing::WithParamInterface<TimerCase> {};

constexpr double kQuarter = 0.25;

}  // namespace

TEST_P(GameUITimer, TheBarEmptiesWithPlayAndItsEndLosesTheLevel) {
  const TimerCase& c = GetParam();
  BuildPlay({.mode = c.mode, .level = c.level});
  Frames(c.halfFrames, kQuarter);
  // Compared exactly, not within a tolerance, because quarter-second steps add up without
  // rounding.
  EXPECT_EQ(FillOf("TopUI")->mFillAmount, 0.5f);
  EXPECT_EQ(mUI->mGameTimeIndex, static_cast<float>(c.halfFrames * kQuarter));
  // A bar at exactly zero has not run out yet.
  Frames(c.lossFrame - 1 - c.halfFrames, kQuarter);
  EXPECT_EQ(GameDefine::kGameState, GameState::kInGamePlay);
  EXPECT_EQ(FillOf("TopUI")->mFillAmount, 0.0f);
  Frame({}, kQuarter);
  EXPECT_EQ(GameDefine::kGameState, GameState::kGameWillOver);
  EXPECT_EQ(FillOf("TopUI")->mFillAmount, 0.0f);
  // The clock stops for good with the level; the panel reads the time of the end.
  Frames(8, kQuarter);
  // The time includes the frame that lost the level: 641 frames give 160.25 s for a bar of 160 s.
  // The 8 extra frames, 2 s, also pass the 0.1 s delay, so the panel is open.
  EXPECT_EQ(mUI->mGameTimeIndex, static_cast<float>(c.lossFrame * kQuarter));
  EXPECT_EQ(GameDefine::kGameState, GameState::kInGameOver);
}

// 160 s are 640 quarter-second frames, so half is 320 and the loss comes in frame 641; 3 s are 12
// frames, giving 6 and 13; 5 s are 20, giving 10 and 21.
INSTANTIATE_TEST_SUITE_P(GameUI, GameUITimer,
                         ::testing::Values(TimerCase{"WholeLevel160s", GameMode::kMode1, 100, 320, 641},
                                           TimerCase{"PerPairAtTheFloor", GameMode::kMode2, 340, 6, 13},
                                           TimerCase{"PerPair5s", GameMode::kMode3, 100, 10, 21}),
                         [](const ::testing::TestParamInfo<TimerCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(GameUITest, PauseFreezesTheTimerAndEscapeIsThePauseButton) {
  BuildPlay();
  Frames(8);
  const float fill = FillOf("TopUI")->mFillAmount;
  const float played = mUI->mGameTimeIndex;
  Frame({Escape()});
  EXPECT_EQ(GameDefine::kGameState, GameState::kInGamePause);
  EXPECT_EQ(CountChildren(*mRoot, "GamePause"), 1);
  Frames(30);
  // A second Escape neither resumes play nor opens another panel; play goes on only through
  // SetGameIsPause below.
  Frame({Escape()});
  EXPECT_EQ(FillOf("TopUI")->mFillAmount, fill);
  EXPECT_EQ(mUI->mGameTimeIndex, played);
  EXPECT_EQ(CountChildren(*mRoot, "GamePause"), 1);
  mLayer->SetGameIsPause(false);
  Frames(4);
  EXPECT_LT(FillOf("TopUI")->mFillAmount, fill);
  // Only the four frames after resuming are added; the frames spent paused, with both Escape
  // frames, count for nothing.
  EXPECT_FLOAT_EQ(mUI->mGameTimeIndex, played + 4 * static_cast<float>(kFrame));
}

TEST_F(GameUITest, LeavingTheForegroundPausesAsThePauseButtonDoesAndNeverResumes) {
  BuildPlay();
  Frames(8);
  ASSERT_TRUE(IsPlaying(SoundType::GL_Bk));
  const float fill = FillOf("TopUI")->mFillAmount;
  const float played = mUI->mGameTimeIndex;
  // A minimised window reports itself hidden and unfocused too: one pause for all of them.
  Frame({LeftForeground(), LeftForeground(), LeftForeground()});
  EXPECT_EQ(GameDefine::kGameState, GameState::kInGamePause);
  EXPECT_EQ(platform::Time::TimeScale(), 0.0f);
  EXPECT_FALSE(IsPlaying(SoundType::GL_Bk));
  EXPECT_EQ(CountChildren(*mRoot, "GamePause"), 1);
  EXPECT_EQ(mUI->mGameTimeIndex, played) << "the frame that paused counts no play";

  // Away for a long time, coming and going: still paused behind one panel.
  for (int i = 0; i < 20; ++i) {
    Frame({LeftForeground()});
    Frames(30);
  }
  EXPECT_EQ(GameDefine::kGameState, GameState::kInGamePause);
  EXPECT_EQ(platform::Time::TimeScale(), 0.0f);
  EXPECT_FALSE(IsPlaying(SoundType::GL_Bk));
  EXPECT_EQ(CountChildren(*mRoot, "GamePause"), 1);
  EXPECT_EQ(FillOf("TopUI")->mFillAmount, fill);
  EXPECT_EQ(mUI->mGameTimeIndex, played);

  mLayer->SetGameIsPause(false);
  Frames(4);
  EXPECT_TRUE(IsPlaying(SoundType::GL_Bk));
  EXPECT_FLOAT_EQ(mUI->mGameTimeIndex, played + 4 * static_cast<float>(kFrame));
  // The bar and the played time must still agree after the pause: 12 frames of play are 0.1875 s,
  // so the fill is (199.6 - 0.1875) / 199.6.
  const float total = GameData::GetProgressBarTotalTime(1, GameMode::kMode1);
  EXPECT_FLOAT_EQ(FillOf("TopUI")->mFillAmount, (total - mUI->mGameTimeIndex) / total);
}

namespace {

// A way to leave play, the frames to let pass after it, and what must then hold before and after
// the events. The callback is a plain function pointer, so the lambdas in the table can capture
// nothing.
struct AwayCase {
  const char* name;
  // Brings the level into the state under test.
  void (*prepare)(GameLayer& layer);
  // Frames of 1/64 s between that and the event.
  int frames;
  GameState state;
  int pausePanels;
};

void PrintTo(const AwayCase& c, std::ostream* os) {
  *os << c.name;
}

class GameUIAwayOutOfPlay : public GameUITest, public ::testing::WithParamInterface<AwayCase> {};

}  // namespace

TEST_P(GameUIAwayOutOfPlay, LeavingTheForegroundOutsidePlayChangesNothing) {
  const AwayCase& c = GetParam();
  BuildPlay();
  Frames(2);
  c.prepare(*mLayer);
  Frames(c.frames);
  // Makes sure that the case really reached its state; otherwise the comparisons below would test
  // some other one.
  ASSERT_EQ(GameDefine::kGameState, c.state);
  const float timeScale = platform::Time::TimeScale();
  const bool music = IsPlaying(SoundType::GL_Bk);
  const float played = mUI->mGameTimeIndex;
  Frame({LeftForeground()});
  // With the one frame the LevelLost case waits, these two make 3/64 s, still under the 0.1 s
  // after which its panel would change the state.
  Frame({LeftForeground()});
  EXPECT_EQ(GameDefine::kGameState, c.state);
  EXPECT_EQ(platform::Time::TimeScale(), timeScale);
  EXPECT_EQ(IsPlaying(SoundType::GL_Bk), music);
  EXPECT_EQ(mUI->mGameTimeIndex, played);
  EXPECT_EQ(CountChildren(*mRoot, "GamePause"), c.pausePanels);
}

// The pause button's own path opens the panel in the first case; the others end the level, whose panel
// opens 0.65 s after a win and 0.1 s after a loss.
INSTANTIATE_TEST_SUITE_P(
    GameUI, GameUIAwayOutOfPlay,
    ::testing::Values(
        AwayCase{"AlreadyPaused",
                 [](GameLayer& layer) {
                   // Clicking the button, unlike calling SetGameIsPause, also opens the panel,
                   // hence the one panel expected in this case.
                   layer.Object().GetComponentAt<platform::Button>("BottomUI/PauseButton")->Click();
                 },
                 0, GameState::kInGamePause, 1},
        AwayCase{"LevelWon", [](GameLayer& layer) { layer.LoadGameOver(true); }, 1, GameState::kGameWillOver,
                 0},
        AwayCase{"LevelLost", [](GameLayer& layer) { layer.LoadGameOver(false); }, 1,
                 GameState::kGameWillOver, 0},
        AwayCase{"GameOverPanel", [](GameLayer& layer) { layer.LoadGameOver(false); }, 20,
                 GameState::kInGameOver, 0}),
    [](const ::testing::TestParamInfo<AwayCase>& info) { return std::string(info.param.name); });

namespace {

// A mode and whether its bar starts again on ResetGameTime, as it does when time is given per
// pair.
struct RefillCase {
  GameMode mode;
  bool refills;
};

class GameUIRefill : public GameUITest, public ::testing::WithParamInterface<RefillCase> {};

}  // namespace

// 32 quarter-second frames use 8 s, less than the shortest bar here, 9.95 s, so the level is still
// on. After the reset and one more frame a kMode2 bar has lost 0.25 of its 19.95 s, while the
// kMode1 bar has lost 8.25 of 199.6 s.
TEST_P(GameUIRefill, ResetGameTimeRefillsOnlyThePerPairBar) {
  const RefillCase& c = GetParam();
  BuildPlay({.mode = c.mode, .level = 1});
  Frames(32, kQuarter);
  const float before = FillOf("TopUI")->mFillAmount;
  mUI->ResetGameTime();
  Frame({}, kQuarter);
  const float total = GameData::GetProgressBarTotalTime(1, c.mode);
  EXPECT_FLOAT_EQ(FillOf("TopUI")->mFillAmount,
                  c.refills ? (total - 0.25f) / total : (total - 33 * 0.25f) / total);
  EXPECT_EQ(FillOf("TopUI")->mFillAmount > before, c.refills);
  // The reset touches the bar alone; the played time runs on in each mode, since the rating needs
  // the whole of it.
  EXPECT_EQ(mUI->mGameTimeIndex, 33 * 0.25f);
}

INSTANTIATE_TEST_SUITE_P(GameUI, GameUIRefill,
                         ::testing::Values(RefillCase{GameMode::kMode1, false},
                                           RefillCase{GameMode::kMode2, true},
                                           RefillCase{GameMode::kMode3, true}));

TEST_F(GameUITest, EveryRemovalRefillsThePerPairBar) {
  BuildPlay({.mode = GameMode::kMode2, .level = 100});
  Frames(200);
  // 200 frames are 3.125 s of the 15 s, a fill of about 0.79, low enough for the refill to show.
  ASSERT_LT(FillOf("TopUI")->mFillAmount, 0.8f);
  const auto [a, b] = FindPair(true);
  ASSERT_NE(a, nullptr);
  // Taps a removable pair: the first tap selects, the second removes both tiles and leaves 54 of
  // 56.
  Tap(*a);
  Tap(*b);
  ASSERT_EQ(mBoard->mLLKList.size(), 54u);
  // Refilled in the frame of the removal; the release frame has run since.
  EXPECT_FLOAT_EQ(FillOf("TopUI")->mFillAmount, (15.0f - static_cast<float>(kFrame)) / 15.0f);
}

namespace {

// The time played and the longest combo go in; the stars and the score that must reach the layer
// come out.
struct RatingCase {
  const char* name;
  GameMode mode;
  int level;
  float gameTime;
  int comboMax;
  int stars;
  int score;
};

void PrintTo(const RatingCase& c, std::ostream* os) {
  *os << c.name;
}

class GameUIRating : public GameUITest, public ::testing::WithParamInterface<RatingCase> {};

}  // namespace

// The ratio is time played over time allowed: up to 0.5 earns three stars, up to 0.8 two, above
// that one. The score is 1000 * (1 - ratio) plus 100 for each combo step, cut to a whole number:
// 64 of 160 s with combo 3 gives 600 + 300 = 900. At 0.8 rounding leaves just under 200, so the
// cut gives 199.
TEST_P(GameUIRating, StarsAndScoreFollowTheTimeRatio) {
  const RatingCase& c = GetParam();
  BuildPlay({.mode = c.mode, .level = c.level});
  Frame();
  // Both inputs are set by hand and rated with no frame between, so no further play time is added.
  mUI->mGameTimeIndex = c.gameTime;
  mBoard->mComboMaxNum = c.comboMax;
  mUI->ComputeStarNum();
  EXPECT_EQ(mLayer->mStarsNum, c.stars);
  EXPECT_EQ(mLayer->mScore, c.score);
}

// kMode1 level 100 has 160 s for the level; kMode2 level 100 has 15 s per pair over the 56 inner cells
// of the 9 x 10 grid, 840 s; kMode3 level 140 has 3 s per pair, 168 s.
INSTANTIATE_TEST_SUITE_P(
    GameUI, GameUIRating,
    ::testing::Values(RatingCase{"HalfIsThreeStars", GameMode::kMode1, 100, 80, 0, 3, 500},
                      RatingCase{"PointFourWithCombo3", GameMode::kMode1, 100, 64, 3, 3, 900},
                      RatingCase{"PointEightIsTwoStars", GameMode::kMode1, 100, 128, 0, 2, 199},
                      RatingCase{"AbovePointEightIsOneStar", GameMode::kMode1, 100, 129.6f, 1, 1, 289},
                      RatingCase{"WholeBarUsed", GameMode::kMode1, 100, 160, 0, 1, 0},
                      RatingCase{"PerPairHalf", GameMode::kMode2, 100, 420, 2, 3, 700},
                      RatingCase{"PerPairPointEight", GameMode::kMode2, 100, 672, 0, 2, 199},
                      RatingCase{"PerPairAbove", GameMode::kMode2, 100, 673, 0, 1, 198},
                      RatingCase{"PerPairFloorHalf", GameMode::kMode3, 140, 84, 0, 3, 500}),
    [](const ::testing::TestParamInfo<RatingCase>& info) { return std::string(info.param.name); });

// Nine presses, of which five find something to spend: one reshuffle, two magnifiers and two
// bombs. These five lower the counter and log the line; the other four meet a counter at 0 and do
// nothing.
TEST_F(GameUITest, PropsArePaidForEvenWithoutABoardToActOn) {
  // Two missing templates leave the board undealt, so no prop can do anything.
  BuildPlay({.store = {{"FirstEnterGame", 888}, {"MagnifierNumKey", 2}},
             .missingTemplates = {LoadObjectType::LLKLinePoint, LoadObjectType::ComboText}});
  Frame();
  // Guards the setup: with the component present the props would act and no line would be logged.
  ASSERT_FALSE(mBoard->mLLKUIProp);
  // The counter's text expected after each press in turn; the last press always meets 0.
  struct Press {
    const char* prop;
    std::vector<std::string> shown;
  };
  for (const Press& press : {Press{"Refresh", {"0", "0", "0"}}, Press{"Magnifier", {"1", "0", "0"}},
                             Press{"Bomb", {"1", "0", "0"}}}) {
    for (const std::string& shown : press.shown) {
      ButtonAt(std::string(press.prop) + "Button/Button")->Click();
      EXPECT_EQ(CounterText(press.prop), shown) << press.prop;
    }
  }
  // The magnifiers come from the saved number, so that one must fall as well as the label.
  EXPECT_EQ(GameDefine::GetMagnifierNum(), 0);
  EXPECT_EQ(
      platform::Log::Count("GameUI: the board has no props component; the prop was spent without effect."),
      5);
}

// The reshuffle moves kinds around without changing how many tiles each kind has, and it drops the
// selection. A press with none left must leave the selection and the grid alone.
TEST_F(GameUITest, TheReshuffleWorksOncePerLevel) {
  BuildPlay();
  Frame();
  const std::map<int, int> kinds = KindCounts();
  Tap(*Tiles()[0]);
  ASSERT_TRUE(mBoard->mSelectedLLK);
  ButtonAt("RefreshButton/Button")->Click();
  EXPECT_EQ(CounterText("Refresh"), "0");
  EXPECT_FALSE(mBoard->mSelectedLLK);
  EXPECT_EQ(KindCounts(), kinds);

  Tap(*Tiles()[0]);
  // A copy of the kinds by cell; comparing it shows that no tile moved, which the counts per kind
  // could not.
  const std::vector<std::vector<int>> grid = mBoard->mState;
  ButtonAt("RefreshButton/Button")->Click();
  EXPECT_EQ(CounterText("Refresh"), "0");
  EXPECT_EQ(mBoard->mSelectedLLK.Get(), Tiles()[0]);
  EXPECT_EQ(mBoard->mState, grid);
}

TEST_F(GameUITest, TheBombClearsOneKindTwicePerLevel) {
  BuildPlay();
  Frame();
  for (const char* shown : {"1", "0"}) {
    const std::map<int, int> before = KindCounts();
    ButtonAt("BombButton/Button")->Click();
    EXPECT_EQ(CounterText("Bomb"), shown);
    const std::map<int, int> after = KindCounts();
    ASSERT_EQ(after.size() + 1, before.size()) << "exactly one kind goes";
    // Each kind that is left must keep its full count; at() throws for a kind that was not there
    // before.
    for (const auto& [kind, count] : after)
      EXPECT_EQ(before.at(kind), count) << kind;
  }
  const std::map<int, int> spent = KindCounts();
  ButtonAt("BombButton/Button")->Click();
  EXPECT_EQ(CounterText("Bomb"), "0");
  EXPECT_EQ(KindCounts(), spent);
}

// Starts at 1000 because one press then crosses the limit for the smaller type: 999 goes back to
// size 14.
TEST_F(GameUITest, TheMagnifierSpendsOneSavedPropAndRemovesAPair) {
  BuildPlay({.store = {{"FirstEnterGame", 888}, {"MagnifierNumKey", 1000}}});
  Frame();
  EXPECT_EQ(CounterText("Magnifier"), "1000");
  EXPECT_EQ(Counter("Magnifier")->mFontSize, 10);
  ButtonAt("MagnifierButton/Button")->Click();
  EXPECT_EQ(GameDefine::GetMagnifierNum(), 999);
  EXPECT_EQ(CounterText("Magnifier"), "999");
  EXPECT_EQ(Counter("Magnifier")->mFontSize, 14);
  EXPECT_EQ(mBoard->mLLKList.size(), 54u);
}

TEST_F(GameUITest, MagnifierCountsAboveNineHundredNinetyNineUseTheSmallerType) {
  BuildPlay();
  Frame();
  // The order matters: 7 follows 25000, so the size has to return to 14 and not just shrink once.
  const std::vector<std::pair<int, float>> cases = {{0, 14}, {999, 14}, {1000, 10}, {25000, 10}, {7, 14}};
  for (const auto& [count, size] : cases) {
    // Changes the label alone with a number passed in, so no saved magnifiers are needed for the
    // large counts.
    mUI->UpdateMagnifierNumText(count);
    EXPECT_EQ(CounterText("Magnifier"), std::to_string(count));
    EXPECT_EQ(Counter("Magnifier")->mFontSize, size) << count;
    EXPECT_EQ(Counter("Refresh")->mFontSize, kCounterFontSize);
  }
}

namespace {

// Chooses how play stops before the presses: a pause, or else a lost level.
struct IdleCase {
  const char* name;
  bool pauseFirst;
};

class GameUIOutOfPlay : public GameUITest, public ::testing::WithParamInterface<IdleCase> {};

}  // namespace

// No frame runs between leaving play and the clicks, so the buttons must look at the game state at
// the press itself.
TEST_P(GameUIOutOfPlay, ButtonsDoNothingOutsidePlay) {
  BuildPlay({.store = {{"FirstEnterGame", 888}, {"MagnifierNumKey", 5}}});
  Frame();
  if (GetParam().pauseFirst) {
    mLayer->SetGameIsPause(true);
  } else {
    mLayer->LoadGameOver(false);
  }
  for (const char* button :
       {"PauseButton", "RefreshButton/Button", "MagnifierButton/Button", "BombButton/Button"})
    ButtonAt(button)->Click();
  EXPECT_EQ(CounterText("Refresh"), "1");
  EXPECT_EQ(CounterText("Magnifier"), "5");
  EXPECT_EQ(CounterText("Bomb"), "2");
  EXPECT_EQ(GameDefine::GetMagnifierNum(), 5);
  EXPECT_EQ(mBoard->mLLKList.size(), 56u);
  // The pause made through SetGameIsPause opens no panel, so a panel here could only come from the
  // pause button.
  EXPECT_EQ(CountChildren(*mRoot, "GamePause"), 0);
}

INSTANTIATE_TEST_SUITE_P(GameUI, GameUIOutOfPlay,
                         ::testing::Values(IdleCase{"Paused", true}, IdleCase{"LevelEnded", false}),
                         [](const ::testing::TestParamInfo<IdleCase>& info) {
                           return std::string(info.param.name);
                         });

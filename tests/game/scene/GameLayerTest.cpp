/*
 * Runs the built play scene frame by frame and checks the life of a level: assembly, curtain and
 * music, the one-time magnifier gift, pause, and the end with its records and panel. An end goes
 * through two states: LoadGameOver sets kGameWillOver and stores the result at once, and the panel
 * follows after a delay with kInGameOver. Tests therefore look at the records right after the call
 * and at panels and sounds only after more frames. BuildPlay comes first in each test, since the
 * scene pointers and the saved values they read belong to the scene it builds.
 */
#include "game/scene/GameLayer.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "game/foundation/LevelRecord.h"
#include "game/frontend/GameOver.h"
#include "game/props/LLKUIProp.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Time.h"
#include "tests/game/PlaySceneFixture.h"
#include "toolkit/QZPullCurtain.h"

namespace {

class GameLayerTest : public PlaySceneFixture {
 protected:
  // The game-over panels under the play scene's canvas.
  std::vector<GameOver*> Panels() const {
    std::vector<GameOver*> panels;
    for (const auto& child : mGameCanvas->Children()) {
      // A destroyed panel can still be listed among the children, so it is left out; otherwise a
      // count of one panel could be wrong.
      if (auto* panel = child->GetComponent<GameOver>(); panel != nullptr && !child->IsDestroyed())
        panels.push_back(panel);
    }
    return panels;
  }
  // Reads the number shown on the HUD, which the gift tests compare with the saved number;
  // std::stoi throws if the label holds no number.
  int MagnifierText() const { return std::stoi(TextAt("BottomUI/MagnifierButton/Text")->mText); }
};

}  // namespace

TEST_F(GameLayerTest, CreationStartsPlayAndAssemblesTheSceneInOrder) {
  BuildPlay();
  EXPECT_EQ(GameDefine::kGameState, GameState::kInGamePlay);
  EXPECT_EQ(platform::Time::TimeScale(), 1.0f);
  EXPECT_EQ(GameLayer::GetInstance(), mLayer);
  EXPECT_EQ(mLayer->mGameCanvas.Get(), mGameCanvas.Get());
  std::vector<std::string> components;
  for (const auto& component : mRoot->Components())
    components.push_back(component->TypeName());
  // The order matters as well as the set: GameUI stands before LLKTouch, in line with the timer
  // running before touch input in a frame.
  EXPECT_EQ(components, (std::vector<std::string>{"GameLayer", "GameRes", "GameUI", "LLKTouch"}));
  ASSERT_NE(mBoard, nullptr);
  EXPECT_EQ(mLayer->mLLKManager.Get(), mBoard);
  EXPECT_EQ(GameRes::GetInstance(), mRes);
  // Dealt before the first frame: the factory's templates arrived inside the root's creation.
  EXPECT_TRUE(mBoard->kIsLoadOver);
  EXPECT_EQ(mBoard->mLLKList.size(), 56u);
  EXPECT_TRUE(mBoard->mLLKUIProp);
  // The HUD registers itself on its first frame, not before.
  EXPECT_FALSE(mLayer->mGameUI);
  Frame();
  EXPECT_EQ(mLayer->mGameUI.Get(), mUI);
}

TEST_F(GameLayerTest, FirstFrameLiftsTheCurtainAndStartsTheMusic) {
  BuildPlay();
  platform::SceneObject* canvas = mEngine->GetScene().FindByName("Canvas");
  EXPECT_EQ(CountChildren(*canvas, "QZPullCurtain"), 0);
  EXPECT_FALSE(IsPlaying(SoundType::GL_Bk));
  Frame();
  const QZPullCurtain* curtain = canvas->GetComponentAt<QZPullCurtain>("QZPullCurtain");
  ASSERT_NE(curtain, nullptr);
  EXPECT_FALSE(curtain->mIsChangeBlack);
  // This curtain lifts from black and then removes itself; the 60 frames below, 0.9375 s, give it
  // time to go, and the scene must still be the same one.
  EXPECT_TRUE(curtain->mIsRemove);
  EXPECT_EQ(curtain->mLoadSceneName, "");
  ASSERT_TRUE(IsPlaying(SoundType::GL_Bk));
  EXPECT_TRUE(Sound(SoundType::GL_Bk)->Loop());
  Frames(60);
  EXPECT_EQ(CountChildren(*canvas, "QZPullCurtain"), 0);
  EXPECT_EQ(mEngine->GetScene().Name(), "GameLayer");
}

namespace {

// What the store holds under FirstEnterGame before play, with nullopt for no key at all, and the
// number of magnifiers that should be added.
struct GiftCase {
  const char* name;
  std::optional<int> firstEnter;
  int gift;
};

void PrintTo(const GiftCase& c, std::ostream* os) {
  *os << c.name;
}

class GameLayerGift : public GameLayerTest, public ::testing::WithParamInterface<GiftCase> {};

}  // namespace

// The saved value 888 marks the gift as given; another value counts the same as a missing key. The
// number must change in the store and on the HUD in the same frame.
TEST_P(GameLayerGift, FiftyMagnifiersOnceAfterAFifthOfASecondOfPlay) {
  const GiftCase& c = GetParam();
  PlaySceneOptions options;
  options.store = {{"MagnifierNumKey", 3}};
  if (c.firstEnter)
    options.store.emplace_back("FirstEnterGame", *c.firstEnter);
  BuildPlay(options);
  // 12 frames of 1/64 s are 0.1875 s; the 13th passes 0.2 s.
  Frames(12);
  EXPECT_EQ(GameDefine::GetMagnifierNum(), 3);
  EXPECT_EQ(MagnifierText(), 3);
  Frame();
  EXPECT_EQ(GameDefine::GetMagnifierNum(), 3 + c.gift);
  EXPECT_EQ(MagnifierText(), 3 + c.gift);
  EXPECT_EQ(platform::Prefs::GetInt("FirstEnterGame"), 888);
  // The next visit of the play scene gives nothing.
  ASSERT_TRUE(mEngine->LoadSceneNow("GameLayer"));
  // 30 frames are about 0.47 s, well past the 0.2 s at which a second gift would come.
  Frames(30);
  EXPECT_EQ(GameDefine::GetMagnifierNum(), 3 + c.gift);
}

INSTANTIATE_TEST_SUITE_P(GameLayer, GameLayerGift,
                         ::testing::Values(GiftCase{"FreshInstall", std::nullopt, 50},
                                           GiftCase{"OtherValue", 5, 50}, GiftCase{"AlreadyGiven", 888, 0}),
                         [](const ::testing::TestParamInfo<GiftCase>& info) {
                           // GoogleTest builds the test's name from this, so case names must be
                           // unique and hold only letters, digits and underscores.
                           return std::string(info.param.name);
                         });

TEST_F(GameLayerTest, PauseStopsTimeAndMusicAndRaisesTheEventOnlyOnPause) {
  PlaySceneOptions options;
  // With nothing stored the gift is still due, which makes it a probe for whether game time runs.
  options.store = {};
  BuildPlay(options);
  std::vector<int> raised;
  // The callbacks write to a local vector by reference, and the numbers they push show both that
  // they ran and in which order.
  mLayer->SubscribePauseEvent([&raised] { raised.push_back(1); });
  const int second = mLayer->SubscribePauseEvent([&raised] { raised.push_back(2); });
  Frame();
  ButtonAt("PauseButton")->Click();
  EXPECT_EQ(GameDefine::kGameState, GameState::kInGamePause);
  EXPECT_EQ(raised, (std::vector<int>{1, 2}));
  EXPECT_EQ(platform::Time::TimeScale(), 0.0f);
  EXPECT_FALSE(IsPlaying(SoundType::GL_Bk));
  EXPECT_EQ(CountChildren(*mRoot, "GamePause"), 1);
  // Game time stands still: the gift due at 0.2 s does not come while paused.
  Frames(40);
  EXPECT_EQ(GameDefine::GetMagnifierNum(), 0);

  mLayer->SetGameIsPause(false);
  EXPECT_EQ(GameDefine::kGameState, GameState::kInGamePlay);
  EXPECT_EQ(platform::Time::TimeScale(), 1.0f);
  EXPECT_TRUE(IsPlaying(SoundType::GL_Bk));
  EXPECT_EQ(raised.size(), 2u);
  // One frame was played before the pause, so these 13 bring play to 14/64 s, about 0.22 s, and
  // the gift arrives now.
  Frames(13);
  EXPECT_EQ(GameDefine::GetMagnifierNum(), 50);

  // Only the second callback goes; the pause that follows must add a single 1 to the list.
  mLayer->UnsubscribePauseEvent(second);
  mLayer->SetGameIsPause(true);
  EXPECT_EQ(raised, (std::vector<int>{1, 2, 1}));
}

namespace {

// The mode's two saved numbers before and after winning the given level; nullopt leaves the key
// out of the store.
struct RecordCase {
  const char* name;
  int level;
  std::optional<int> finishedBefore;
  std::optional<int> unlockedBefore;
  int finishedAfter;
  int unlockedAfter;
};

void PrintTo(const RecordCase& c, std::ostream* os) {
  *os << c.name;
}

class GameLayerRecord : public GameLayerTest, public ::testing::WithParamInterface<RecordCase> {};

const char* const kFinishedKey = "kMode2MaxFinishLevelKey";
const char* const kUnlockedKey = "kMode2MaxLevelKey";

}  // namespace

// A win of level n raises the finished level to at least n and the unlocked one to at least n + 1,
// and lowers neither. Winning 3 with 5 and 6 stored leaves 5 and 6, winning 6 gives 6 and 7, and
// winning 1000 keeps the unlocked level at 1000, the top.
TEST_P(GameLayerRecord, AWinRaisesTheRecordsAndLogsThem) {
  const RecordCase& c = GetParam();
  PlaySceneOptions options;
  options.mode = GameMode::kMode2;
  options.level = c.level;
  if (c.finishedBefore)
    options.store.emplace_back(kFinishedKey, *c.finishedBefore);
  if (c.unlockedBefore)
    options.store.emplace_back(kUnlockedKey, *c.unlockedBefore);
  BuildPlay(options);
  Frame();
  // Cleared so that the counts below see the lines of this win alone; they are logged even when no
  // record changes.
  platform::Log::ClearRecent();
  mLayer->LoadGameOver(true);
  EXPECT_EQ(GameDefine::kGameState, GameState::kGameWillOver);
  EXPECT_EQ(platform::Prefs::GetInt(kFinishedKey), c.finishedAfter);
  EXPECT_EQ(platform::Prefs::GetInt(kUnlockedKey), c.unlockedAfter);
  EXPECT_EQ(platform::Log::Count("最大完成关卡:" + std::to_string(c.finishedAfter)), 1);
  EXPECT_EQ(platform::Log::Count("最大能玩的关卡:" + std::to_string(c.unlockedAfter)), 1);
  // Rated at once: a per-pair level won after one frame of play is worth three stars.
  EXPECT_EQ(mLayer->mStarsNum, 3);
  // The level was played in kMode2, so the other mode's record must not appear.
  EXPECT_FALSE(mEngine->GetPrefs().HasKey("kMode1MaxFinishLevelKey"));
}

INSTANTIATE_TEST_SUITE_P(
    GameLayer, GameLayerRecord,
    ::testing::Values(RecordCase{"FirstWinOfTheMode", 1, std::nullopt, std::nullopt, 1, 2},
                      RecordCase{"WonBeforeChangesNothing", 3, 5, 6, 5, 6},
                      RecordCase{"HighestUnlockedLevel", 6, 5, 6, 6, 7},
                      RecordCase{"LastLevelStaysUnlockedAtTheTop", 1000, 999, 1000, 1000, 1000}),
    [](const ::testing::TestParamInfo<RecordCase>& info) { return std::string(info.param.name); });

// The stored text has one entry per level, split by commas, so the third entry is level 3; dots
// split the four fields of a LevelBest. Stars are compared before score: 3 stars with 999 points
// beat 2 stars with 990, and lose to 3 stars with 1200. A tie keeps the old entry, and a first win
// is stored but is not called a new best.
TEST_F(GameLayerTest, AWinKeepsItsResultAsTheBestWhenItBeatsTheStoredOne) {
  // Won after one frame of a per-pair level: three stars and 999 points, no combo, no whole second.
  const LevelBest won{3, 999, 0, 0};
  const struct {
    const char* name;
    const char* storedBefore;
    LevelBest storedAfter;
    bool newBest;
  } cases[] = {
      {"first win", "", won, false},
      {"beats two stars", ",,2.990.80.1", won, true},
      {"beats a lower three-star score", ",,3.500.80.0", won, true},
      {"an equal best stays", ",,3.999.50.7", {3, 999, 50, 7}, false},
      {"a better best stays", ",,3.1200.20.4", {3, 1200, 20, 4}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlaySceneOptions options;
    options.mode = GameMode::kMode2;
    options.level = 3;
    BuildPlay(options);
    // Set before LoadGameOver, which compares against it; a case without text leaves the key
    // unwritten.
    if (*c.storedBefore != '\0')
      platform::Prefs::SetString("kMode2LevelBestKey", c.storedBefore);
    Frame();
    mLayer->LoadGameOver(true);
    EXPECT_EQ(LevelRecord::Get(GameMode::kMode2, 3), c.storedAfter);
    EXPECT_EQ(mLayer->mIsNewBest, c.newBest);
    EXPECT_FALSE(mEngine->GetPrefs().HasKey("kMode1LevelBestKey"));
  }
}

TEST_F(GameLayerTest, ALossRecordsAndRatesNothing) {
  BuildPlay({.mode = GameMode::kMode2, .level = 4});
  Frame();
  platform::Log::ClearRecent();
  mLayer->LoadGameOver(false);
  EXPECT_EQ(GameDefine::kGameState, GameState::kGameWillOver);
  EXPECT_FALSE(mEngine->GetPrefs().HasKey(kFinishedKey));
  EXPECT_FALSE(mEngine->GetPrefs().HasKey(kUnlockedKey));
  EXPECT_FALSE(mEngine->GetPrefs().HasKey("kMode2LevelBestKey"));
  EXPECT_FALSE(mLayer->mIsNewBest);
  EXPECT_EQ(mLayer->mStarsNum, 0);
  EXPECT_EQ(mLayer->mScore, 0);
  // Both record lines contain this word, so one search shows that neither was logged.
  for (const platform::LogLine& line : platform::Log::Recent()) {
    EXPECT_EQ(line.text.find("最大"), std::string::npos) << line.text;
  }
}

namespace {

// One outcome, the frames to wait with no panel yet, and the sound that must play while its
// counterpart stays silent.
struct EndCase {
  const char* name;
  bool win;
  // Frames of 1/64 s that pass before the panel: 0.65 s and 0.1 s.
  int framesBefore;
  SoundType sound;
  SoundType silent;
};

void PrintTo(const EndCase& c, std::ostream* os) {
  *os << c.name;
}

class GameLayerEnd : public GameLayerTest, public ::testing::WithParamInterface<EndCase> {};

}  // namespace

// For a win 41 frames are about 0.641 s and the 42nd passes 0.65 s; for a loss 6 frames are about
// 0.094 s and the 7th passes 0.1 s. The background music plays on through the delay and stops in
// the frame that opens the panel.
TEST_P(GameLayerEnd, ThePanelOpensAfterTheDelayWithTheOutcomesSound) {
  const EndCase& c = GetParam();
  BuildPlay();
  Frame();
  mLayer->LoadGameOver(c.win);
  Frames(c.framesBefore);
  EXPECT_TRUE(Panels().empty());
  EXPECT_EQ(GameDefine::kGameState, GameState::kGameWillOver);
  EXPECT_TRUE(IsPlaying(SoundType::GL_Bk));
  Frame();
  ASSERT_EQ(Panels().size(), 1u);
  EXPECT_EQ(Panels()[0]->mIsWin, c.win);
  EXPECT_EQ(GameDefine::kGameState, GameState::kInGameOver);
  EXPECT_FALSE(IsPlaying(SoundType::GL_Bk));
  EXPECT_TRUE(IsPlaying(c.sound));
  EXPECT_FALSE(IsPlaying(c.silent));
}

INSTANTIATE_TEST_SUITE_P(GameLayer, GameLayerEnd,
                         ::testing::Values(EndCase{"Win", true, 41, SoundType::GL_Win, SoundType::GL_Fail},
                                           EndCase{"Loss", false, 6, SoundType::GL_Fail, SoundType::GL_Win}),
                         [](const ::testing::TestParamInfo<EndCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(GameLayerTest, OnlyTheFirstEndOfALevelCounts) {
  for (const bool first : {true, false}) {
    SCOPED_TRACE(first ? "win first" : "loss first");
    BuildPlay();
    Frame();
    mLayer->LoadGameOver(first);
    // The opposite outcome arrives while the state is already kGameWillOver; it must change
    // neither the panel nor the records.
    mLayer->LoadGameOver(!first);
    Frames(60);
    ASSERT_EQ(Panels().size(), 1u);
    EXPECT_EQ(Panels()[0]->mIsWin, first);
    // After a loss the key is missing and reads as 0, which also shows that the later win stored
    // nothing.
    EXPECT_EQ(platform::Prefs::GetInt("kMode1MaxFinishLevelKey"), first ? 1 : 0);
  }
}

TEST_F(GameLayerTest, AnEndWhilePausedIsIgnored) {
  BuildPlay();
  Frame();
  mLayer->SetGameIsPause(true);
  mLayer->LoadGameOver(true);
  EXPECT_EQ(GameDefine::kGameState, GameState::kInGamePause);
  // The end is dropped, not put off: resuming and waiting 60 frames, longer than either delay,
  // brings no panel.
  mLayer->SetGameIsPause(false);
  Frames(60);
  EXPECT_TRUE(Panels().empty());
  EXPECT_EQ(GameDefine::kGameState, GameState::kInGamePlay);
}

TEST_F(GameLayerTest, TappingTheLastPairWinsTheLevel) {
  BuildPlay({.level = 7});
  Frame();
  const auto [a, b] = FindPair(true);
  ASSERT_NE(a, nullptr);
  // Cuts the board to one removable pair, so the second tap clears it and takes the normal path to
  // a win.
  KeepOnly(a, b);
  ASSERT_EQ(mBoard->mLLKList.size(), 2u);
  Tap(*a);
  Tap(*b);
  EXPECT_TRUE(mBoard->mLLKList.empty());
  EXPECT_EQ(GameDefine::kGameState, GameState::kGameWillOver);
  EXPECT_EQ(platform::Prefs::GetInt("kMode1MaxFinishLevelKey"), 7);
  EXPECT_EQ(platform::Prefs::GetInt("kMode1MaxLevelKey"), 8);
  // 42 frames pass the 0.65 s delay of a win.
  Frames(42);
  ASSERT_EQ(Panels().size(), 1u);
  EXPECT_TRUE(Panels()[0]->mIsWin);
  EXPECT_TRUE(IsPlaying(SoundType::GL_Win));
}

TEST_F(GameLayerTest, ATimeOutInTheFrameOfTheWinningTapEndsTheLevelOnce) {
  // Three seconds per pair; frames of a quarter second reach exactly 3 s after 12 frames.
  BuildPlay({.mode = GameMode::kMode3, .level = 1000});
  const auto [a, b] = FindPair(true);
  ASSERT_NE(a, nullptr);
  KeepOnly(a, b);
  // A quarter is exact in binary, so twelve of them add up to exactly 3 and the bar's end falls in
  // a known frame.
  constexpr double kQuarter = 0.25;
  // Press and release are fed by hand so that both frames last a quarter second; with the ten
  // frames below they make up the 12.
  Frame({Finger(platform::InputEvent::Kind::kFingerDown, ScreenPointOf(*a))}, kQuarter);
  Frame({Finger(platform::InputEvent::Kind::kFingerUp, ScreenPointOf(*a))}, kQuarter);
  ASSERT_EQ(mBoard->mSelectedLLK.Get(), a);
  Frames(10, kQuarter);
  ASSERT_EQ(GameDefine::kGameState, GameState::kInGamePlay);
  // The HUD's timer runs before touch input in a frame, so the bar runs out first and the tap is too late.
  Frame({Finger(platform::InputEvent::Kind::kFingerDown, ScreenPointOf(*b))}, kQuarter);
  EXPECT_EQ(GameDefine::kGameState, GameState::kGameWillOver);
  // Both tiles are still there, so the late tap removed nothing and could not refill the bar
  // either.
  EXPECT_EQ(mBoard->mLLKList.size(), 2u);
  Frames(8, kQuarter);
  ASSERT_EQ(Panels().size(), 1u);
  EXPECT_FALSE(Panels()[0]->mIsWin);
  EXPECT_TRUE(IsPlaying(SoundType::GL_Fail));
  EXPECT_FALSE(IsPlaying(SoundType::GL_Win));
}

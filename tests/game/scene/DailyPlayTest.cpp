// The daily puzzle in the play scene: the date decides the board and every later draw, the end of the
// game keeps the day's result, and a mode's levels are left as they were.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/foundation/DailyPuzzle.h"
#include "game/foundation/DailyRecord.h"
#include "game/foundation/LevelRandom.h"
#include "platform/core/Prefs.h"
#include "tests/game/PlaySceneFixture.h"

namespace {

using platform::DateTime;

class DailyPlayTest : public PlaySceneFixture {
 protected:
  void TearDown() override {
    DailyPuzzle::End();
    LevelRandom::Seed(std::nullopt);
    PlaySceneFixture::TearDown();
  }
  // The play scene of a day's puzzle, on a screen of this size and with this engine seed.
  void PlayDay(const DateTime& pDay, int pWidth = 1080, int pHeight = 1920, std::uint64_t pSeed = 7) {
    DailyPuzzle::Begin(pDay);
    BuildPlay({.screenWidth = pWidth,
               .screenHeight = pHeight,
               .mode = DailyPuzzle::kMode,
               .level = DailyPuzzle::kLevel,
               .seed = pSeed,
               .store = {{"FirstEnterGame", 888}, {"MagnifierNumKey", 5}}});
    Frame();
  }
  // The board's kinds, column by column.
  std::vector<std::vector<int>> Grid() const { return mBoard->mState; }
  static std::string Text(const platform::Text* pText) { return pText != nullptr ? pText->mText : "<none>"; }
};

const DateTime kDays[] = {DateTime(2026, 3, 14, 0, 0, 0), DateTime(2026, 3, 15, 0, 0, 0),
                          DateTime(2027, 1, 1, 0, 0, 0)};

TEST_F(DailyPlayTest, TheDateAloneDecidesTheBoardOnEveryScreen) {
  std::vector<std::vector<std::vector<int>>> boards;
  for (const DateTime& day : kDays) {
    SCOPED_TRACE(day.ToString());
    PlayDay(day, 1080, 1920, 7);
    const std::vector<std::vector<int>> phone = Grid();
    EXPECT_EQ(LLKManager::mMaxXNum, 8);
    EXPECT_EQ(LLKManager::mMaxYNum, 11);
    EXPECT_EQ(LevelRandom::CurrentSeed(), DailyPuzzle::SeedOf(day));
    // A tablet, which plays a mode on a 9 x 10 grid, and another engine seed: the same board.
    PlayDay(day, 1536, 2048, 12345);
    EXPECT_EQ(LLKManager::mMaxXNum, 8);
    EXPECT_EQ(Grid(), phone);
    EXPECT_EQ(mBoard->mLLKList.size(), 54u);
    boards.push_back(phone);
  }
  EXPECT_NE(boards[0], boards[1]);
  EXPECT_NE(boards[1], boards[2]);
}

TEST_F(DailyPlayTest, AModesLevelDrawsFromTheEngineAgainAfterADaily) {
  BuildPlay({.screenWidth = 1536, .screenHeight = 2048, .seed = 21});
  const std::vector<std::vector<int>> before = Grid();
  PlayDay(kDays[0]);
  DailyPuzzle::End();
  BuildPlay({.screenWidth = 1536, .screenHeight = 2048, .seed = 21});
  EXPECT_EQ(LevelRandom::CurrentSeed(), std::nullopt);
  EXPECT_EQ(LLKManager::mMaxXNum, 9) << "a tablet's mode keeps its own grid";
  EXPECT_EQ(Grid(), before);
}

TEST_F(DailyPlayTest, TheReshuffleAndThePropsRepeatWithTheDay) {
  std::vector<std::vector<int>> after;
  for (const std::uint64_t seed : {3u, 4u}) {
    PlayDay(kDays[1], 1080, 1920, seed);
    ButtonAt("RefreshButton/Button")->Click();
    ButtonAt("BombButton/Button")->Click();
    ButtonAt("MagnifierButton/Button")->Click();
    Frames(2);
    std::vector<int> kinds;
    for (const LLK* tile : Tiles())
      kinds.push_back(tile->mX * 1000 + tile->mY * 100 + tile->mState);
    after.push_back(kinds);
  }
  EXPECT_EQ(after[0], after[1]);
  EXPECT_LT(after[0].size(), 52u) << "the bomb and the magnifier took tiles";
}

TEST_F(DailyPlayTest, TheEndKeepsTheDaysFirstResultAndNoModeRecord) {
  PlayDay(kDays[0]);
  EXPECT_EQ(Text(TextAt("TopUI/LevelNum")), "3/14") << "the HUD shows the day instead of level 100";
  ButtonAt("MagnifierButton/Button")->Click();
  ButtonAt("BombButton/Button")->Click();
  ButtonAt("BombButton/Button")->Click();
  ButtonAt("BombButton/Button")->Click();
  Frames(30);
  mLayer->LoadGameOver(true);
  const std::optional<DailyResult> won = DailyRecord::Get(kDays[0]);
  ASSERT_TRUE(won);
  EXPECT_TRUE(won->mIsWon);
  EXPECT_EQ(won->mStars, 3);
  EXPECT_EQ(won->mMagnifiers, 1);
  EXPECT_EQ(won->mBombs, 2) << "the third press found no bomb left";
  EXPECT_EQ(won->mComboMax, mBoard->mComboMaxNum);
  for (const char* key : {"kMode1MaxLevelKey", "kMode1MaxFinishLevelKey", "kMode1LevelBestKey"})
    EXPECT_FALSE(mEngine->GetPrefs().HasKey(key)) << key;

  // The same day played again (the pause panel's restart) ends lost: the win stays the day's result.
  const std::string stored = platform::Prefs::GetString(DailyRecord::kKey);
  PlayDay(kDays[0]);
  platform::Prefs::SetString(DailyRecord::kKey, stored);
  mLayer->LoadGameOver(false);
  EXPECT_EQ(DailyRecord::Get(kDays[0]), won);

  PlayDay(kDays[1]);
  mLayer->LoadGameOver(false);
  const std::optional<DailyResult> lost = DailyRecord::Get(kDays[1]);
  ASSERT_TRUE(lost);
  EXPECT_FALSE(lost->mIsWon);
  EXPECT_EQ(lost->mStars, 0);
}

}  // namespace

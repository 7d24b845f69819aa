#include <map>
#include <string>
#include <vector>

#include "app/PlaySceneDump.h"
#include "app/StateDump.h"
#include "tests/game/BoardFixture.h"

namespace {

constexpr double kQuarter = 0.25;
const char* const kReshuffled = "系统: 自动更新...";
const char* const kCapReached = "自动更新达到最大次数，自动退出...";

// A 2 x 2 playable area (a 4 x 4 grid): equal kinds only on the diagonals links nothing.
const std::vector<KeptTile> kDeadSquare{{1, 1, 1}, {2, 2, 1}, {1, 2, 2}, {2, 1, 2}};
const std::vector<KeptTile> kLiveSquare{{1, 1, 1}, {1, 2, 1}, {2, 1, 2}, {2, 2, 2}};

class LLKManagerDeadBoard : public BoardFixture {
 protected:
  void BuildSquare() {
    Build({.beforeInitObj = [] {
      LLKManager::mMaxXNum = 4;
      LLKManager::mMaxYNum = 4;
    }});
    ASSERT_EQ(mBoard->mLLKList.size(), 4u);
  }
  void Play(double seconds, GameState state = GameState::kInGamePlay) {
    GameDefine::kGameState = state;
    Frames(static_cast<int>(seconds / kQuarter + 0.5), kQuarter);
    GameDefine::kGameState = GameState::kInGamePlay;
  }
  // The board's count of automatic reshuffles, as the state dump reports it.
  int AutoRefreshNum() {
    app::RegisterPlaySceneDump();
    return app::StateDump::Build(*mEngine)["play"]["board"]["mAutoRefreshNum"].get<int>();
  }
  std::map<int, int> KindCounts() const {
    std::map<int, int> counts;
    for (LLK* t : Tiles()) {
      EXPECT_EQ(t->mState, mBoard->mState[t->mX][t->mY])
          << "tile and grid disagree at " << t->mX << "," << t->mY;
      ++counts[t->mState];
    }
    return counts;
  }
};

}  // namespace

TEST_F(LLKManagerDeadBoard, ADeadBoardIsReshuffledInTheFrameTheCheckRuns) {
  BuildSquare();
  KeepTiles(kDeadSquare);
  platform::Log::ClearRecent();
  // Armed since dealing: the check runs after one second of play.
  Play(0.75);
  EXPECT_TRUE(mBoard->IsDeadLLK());
  EXPECT_EQ(platform::Log::Count(kReshuffled), 0);
  Frames(1, kQuarter);
  EXPECT_FALSE(mBoard->IsDeadLLK());
  const int first = platform::Log::Count(kReshuffled);
  EXPECT_GE(first, 1);
  EXPECT_EQ(KindCounts(), (std::map<int, int>{{1, 2}, {2, 2}}));
  EXPECT_EQ(platform::Log::Recent().size(), std::size_t(first)) << "one line per reshuffle, nothing else";
  EXPECT_EQ(AutoRefreshNum(), first);

  // The reshuffle re-armed the check: a board that turns dead again is caught a second later, and the
  // count of automatic reshuffles carries on.
  KeepTiles(kDeadSquare);
  Play(1);
  EXPECT_FALSE(mBoard->IsDeadLLK());
  EXPECT_GT(platform::Log::Count(kReshuffled), first);
  EXPECT_EQ(AutoRefreshNum(), platform::Log::Count(kReshuffled));
}

TEST_F(LLKManagerDeadBoard, OnlyCancelSelectedLLKArmsTheCheckAgainAndPlayTimeAloneCounts) {
  BuildSquare();
  KeepTiles(kLiveSquare);
  Play(1);
  KeepTiles(kDeadSquare);
  platform::Log::ClearRecent();
  // Selections are no change of the tiles.
  for (int k = 0; k < 20; ++k) {
    mBoard->SelectProp(Tiles()[k % 4]);
    Play(0.25);
  }
  EXPECT_TRUE(mBoard->IsDeadLLK());
  EXPECT_EQ(platform::Log::Count(kReshuffled), 0);

  mBoard->CancelSelectedLLK();
  Play(0.75);
  // A change within the second starts the second again.
  mBoard->CancelSelectedLLK();
  Play(0.75);
  Play(30, GameState::kInGamePause);
  Play(30, GameState::kGameWillOver);
  EXPECT_EQ(platform::Log::Count(kReshuffled), 0);
  Frames(1, kQuarter);
  EXPECT_GE(platform::Log::Count(kReshuffled), 1);
  EXPECT_FALSE(mBoard->IsDeadLLK());
}

TEST_F(LLKManagerDeadBoard, AnEmptyBoardIsNeverReshuffled) {
  BuildSquare();
  KeepTiles({});
  platform::Log::ClearRecent();
  mBoard->ListenDeadAndAutoRefresh();
  Play(2);
  EXPECT_EQ(platform::Log::Count(kReshuffled), 0);
}

TEST_F(LLKManagerDeadBoard, GivesUpAfterTenThousandAndOneReshufflesOverTheBoardsLife) {
  BuildSquare();
  // Four different kinds: no reshuffle can ever make a pair.
  KeepTiles({{1, 1, 1}, {1, 2, 2}, {2, 1, 3}, {2, 2, 4}});
  platform::Log::ClearRecent();
  mBoard->ListenDeadAndAutoRefresh();
  const std::vector<platform::LogLine> lines = platform::Log::Recent();
  ASSERT_EQ(lines.size(), platform::Log::kRetainedLines);
  EXPECT_EQ(lines.back().text, kCapReached);
  EXPECT_EQ(lines.back().level, platform::LogLine::Level::kError);
  EXPECT_EQ(platform::Log::Count(kReshuffled), int(platform::Log::kRetainedLines) - 1);
  EXPECT_EQ(KindCounts(), (std::map<int, int>{{1, 1}, {2, 1}, {3, 1}, {4, 1}}));
  // Counts 0 to 10000 pass the test.
  EXPECT_EQ(AutoRefreshNum(), 10001);

  // Every later run of the check gives up at once.
  platform::Log::ClearRecent();
  Play(1);
  mBoard->ListenDeadAndAutoRefresh();
  EXPECT_EQ(platform::Log::Count(kCapReached), 2);
  EXPECT_EQ(platform::Log::Count(kReshuffled), 0);
  EXPECT_EQ(platform::Log::Recent().size(), 2u);
  EXPECT_EQ(AutoRefreshNum(), 10001);
}

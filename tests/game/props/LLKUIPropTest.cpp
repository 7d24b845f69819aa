/*
 * Exercises the three props of a tile-matching board (reshuffle, magnifier, bomb) and the idle
 * hint that rings a linkable pair. Tests deal a board with Build(), often cut it down to chosen
 * tiles with KeepTiles(), act through Prop() and compare Layout() before and after. Layout() also
 * checks the tiles against the board's grid, so each comparison guards that both stay in step.
 * Play() moves the hint timer, which counts only time spent in play.
 */
#include "game/props/LLKUIProp.h"

#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/game/BoardFixture.h"
#include "toolkit/QZCanvas.h"

namespace {

// A quarter of a second is exact in binary, so forty frames add up to 10 s without rounding and
// the hint can be tested to the frame.
constexpr double kQuarter = 0.25;
using Cell = std::pair<int, int>;

// Entries are x, y and kind. Equal kinds lie on the diagonals here and no pair can be linked; in
// kLiveSquare equal kinds are direct neighbours.
const std::vector<KeptTile> kDeadSquare{{1, 1, 1}, {2, 2, 1}, {1, 2, 2}, {2, 1, 2}};
const std::vector<KeptTile> kLiveSquare{{1, 1, 1}, {1, 2, 1}, {2, 1, 2}, {2, 2, 2}};

class LLKUIPropTest : public BoardFixture {
 protected:
  void BuildSquare() {
    // The grid size is static and has to be set before the board is dealt. 4 x 4 leaves an empty
    // border around tiles at coordinates 1 and 2.
    Build({.beforeInitObj = [] {
      LLKManager::mMaxXNum = 4;
      LLKManager::mMaxYNum = 4;
    }});
  }
  LLKUIProp* Prop() const { return mBoard->mLLKUIProp.Get(); }
  void Play(double seconds, GameState state = GameState::kInGamePlay) {
    GameDefine::kGameState = state;
    // Rounds to whole frames: 4.75 s gives 19.5, cut to 19. The state goes back to play
    // afterwards, so a paused stretch doesn't reach into the next step.
    Frames(static_cast<int>(seconds / kQuarter + 0.5), kQuarter);
    GameDefine::kGameState = GameState::kInGamePlay;
  }
  std::vector<platform::SceneObject*> Rings() const { return ChildrenNamed("LLKCircle"); }
  bool HintShown() const { return Rings()[0]->ActiveSelf() && Rings()[1]->ActiveSelf(); }
  // Hides the rings directly and leaves the hint timer alone, so a test can see whether they are
  // shown again.
  void HideHint() const {
    Rings()[0]->SetActive(false);
    Rings()[1]->SetActive(false);
  }
  void ExpectNothingSelectedOrShown() const {
    EXPECT_FALSE(mBoard->mSelectedLLK);
    for (platform::SceneObject* ring : Rings())
      EXPECT_FALSE(ring->ActiveSelf());
    // Using a prop counts as progress, so the idle time starts over at 0.
    EXPECT_EQ(Prop()->mTipTimeIndex, 0.0f);
    EXPECT_FALSE(Prop()->mIsTipPlayer);
  }
  // Cell to kind of every live tile, checked against the grid.
  std::map<Cell, int> Layout() const {
    std::map<Cell, int> layout;
    for (LLK* t : Tiles()) {
      EXPECT_EQ(t->mState, mBoard->mState[t->mX][t->mY])
          << "tile and grid disagree at " << t->mX << "," << t->mY;
      layout[{t->mX, t->mY}] = t->mState;
    }
    return layout;
  }
  static std::map<int, int> KindCounts(const std::map<Cell, int>& layout) {
    std::map<int, int> counts;
    for (const auto& [cell, kind] : layout)
      ++counts[kind];
    return counts;
  }
  std::vector<Cell> Cells() const {
    std::vector<Cell> cells;
    for (LLK* t : Tiles())
      cells.emplace_back(t->mX, t->mY);
    return cells;
  }
  LLK* TileAtPosition(const platform::Vec3& position) const {
    for (LLK* t : Tiles()) {
      if (t->Object().LocalPosition() == position)
        return t;
    }
    return nullptr;
  }
  // The cell of a board-local point.
  Cell CellAt(const platform::Vec3& point) const {
    for (int i = 0; i < LLKManager::mMaxXNum; ++i) {
      for (int j = 0; j < LLKManager::mMaxYNum; ++j) {
        // Points are compared exactly, so only a point equal to a GetPoint() value is found;
        // others give {-1, -1}.
        if (mBoard->GetPoint(i, j) == point)
          return {i, j};
      }
    }
    return {-1, -1};
  }
};

struct PropAction {
  const char* name;
  std::function<void(LLKUIProp&)> run;
};

const std::vector<PropAction> kActions = {
    {"RefreshState", [](LLKUIProp& p) { p.RefreshState(); }},
    {"MagnifierLLK", [](LLKUIProp& p) { p.MagnifierLLK(); }},
    {"BombLLK", [](LLKUIProp& p) { p.BombLLK(); }},
};

}  // namespace

TEST_F(LLKUIPropTest, PropsBeforeTheBoardIsDealtOnlyLogTheFirstMessage) {
  Build({.initObj = false});
  // With initObj off, the test adds the component itself.
  LLKUIProp* prop = mBoardObject->AddComponent<LLKUIProp>();
  for (const PropAction& action : kActions) {
    platform::Log::ClearRecent();
    action.run(*prop);
    EXPECT_EQ(platform::Log::Count("还未加载完毕...1"), 1) << action.name;
    // Exactly one line in the log shows that the call gave up there and didn't go on to the second
    // message.
    EXPECT_EQ(platform::Log::Recent().size(), 1u) << action.name;
  }
}

TEST_F(LLKUIPropTest, PropsAndTheHintOnAnEmptyBoardOnlyLogTheSecondMessage) {
  Build();
  KeepTiles({});
  for (const PropAction& action : kActions) {
    platform::Log::ClearRecent();
    action.run(*Prop());
    EXPECT_EQ(platform::Log::Count("还未加载完毕...2"), 1) << action.name;
    EXPECT_EQ(platform::Log::Recent().size(), 1u) << action.name;
  }
  platform::Log::ClearRecent();
  Play(10);
  EXPECT_EQ(platform::Log::Count("还未加载完毕...2"), 1) << "the idle hint";
  EXPECT_FALSE(HintShown());
  EXPECT_TRUE(ChildrenNamed("LLKBomb").empty());
  EXPECT_TRUE(ChildrenNamed("LLKLine").empty());
}

namespace {

class LLKUIPropReshuffle : public LLKUIPropTest, public ::testing::WithParamInterface<std::uint64_t> {};

}  // namespace

TEST_P(LLKUIPropReshuffle, DealsTheSameKindsOverTheSameTilesAndClearsTheSelection) {
  Build({.seed = GetParam()});
  const std::vector<LLK*> tiles = Tiles();
  const std::vector<Cell> cells = Cells();
  const std::map<Cell, int> before = Layout();
  bool changed = false;
  for (int round = 0; round < 3; ++round) {
    LLK* selected = tiles[5 + round];
    mBoard->SelectProp(selected);
    mBoard->ShowBlueCircle(mBoard->GetPoint(1, 1), mBoard->GetPoint(2, 1));
    Prop()->RefreshState();
    EXPECT_EQ(Tiles(), tiles) << "same tiles in the same order";
    EXPECT_EQ(Cells(), cells);
    const std::map<Cell, int> after = Layout();
    EXPECT_EQ(KindCounts(after), KindCounts(before));
    // A shuffle may deal the old layout again, so a change is required in at least one of the
    // three rounds, not in each.
    changed = changed || after != before;
    for (LLK* t : tiles) {
      const platform::Image* fruit = t->Object().GetComponentAt<platform::Image>("Fruit");
      EXPECT_EQ(fruit->mSprite->path, FruitPath(t->mState));
    }
    ExpectNothingSelectedOrShown();
    EXPECT_TRUE(Prop()->mSnapStateList.empty());
    // The selected tile's pop is stopped at unit scale.
    EXPECT_EQ(selected->Object().Find("Fruit")->LocalScale(), GameDefine::kScaleOne);
    // One more frame shows that the stopped animation doesn't go on.
    Frames(1, 0.05);
    EXPECT_EQ(selected->Object().Find("Fruit")->LocalScale(), GameDefine::kScaleOne);
  }
  EXPECT_TRUE(changed);
}

INSTANTIATE_TEST_SUITE_P(Seeds, LLKUIPropReshuffle, ::testing::Values(7u, 8u, 2024u));

TEST_F(LLKUIPropTest, TwoTilesSwapOrKeepTheirTwoKinds) {
  Build();
  KeepTiles({{2, 2, 5}, {6, 7, 9}});
  std::set<std::map<Cell, int>> seen;
  for (int round = 0; round < 20; ++round) {
    Prop()->RefreshState();
    const std::map<Cell, int> layout = Layout();
    EXPECT_EQ(KindCounts(layout), (std::map<int, int>{{5, 1}, {9, 1}}));
    seen.insert(layout);
  }
  // Two tiles allow just two layouts, kinds 5 and 9 as they were or exchanged, and twenty rounds
  // have to produce both.
  EXPECT_EQ(seen.size(), 2u);
}

namespace {

struct HintModeCase {
  GameMode mode;
  bool hints;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// HintModeCase.
void PrintTo(const HintModeCase& c, std::ostream* os) {
  *os << "mode " << int(c.mode);
}

class LLKUIPropHintMode : public LLKUIPropTest, public ::testing::WithParamInterface<HintModeCase> {};

}  // namespace

TEST_P(LLKUIPropHintMode, RingsALinkablePairAfterTenSecondsOfPlayInTheFirstModeOnly) {
  GameDefine::kGameMode = GetParam().mode;
  Build();
  ASSERT_FALSE(mBoard->IsDeadLLK());
  // Selecting is no progress.
  Play(5);
  mBoard->SelectProp(Tiles()[3]);
  Play(4.75);
  EXPECT_FALSE(HintShown());
  // 5 + 4.75 = 9.75 s have passed, and this frame makes it 10. The hint would come later if the
  // selection had restarted the count.
  Frames(1, kQuarter);
  if (!GetParam().hints) {
    Play(30);
    EXPECT_FALSE(HintShown());
    return;
  }
  ASSERT_TRUE(HintShown());
  LLK* a = TileAtPosition(Rings()[0]->LocalPosition());
  LLK* b = TileAtPosition(Rings()[1]->LocalPosition());
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_TRUE(mBoard->IsClear(*a, *b, false));
  // The rings stay until progress is made, and the selection is kept.
  Play(20);
  EXPECT_TRUE(HintShown());
  EXPECT_EQ(mBoard->mSelectedLLK, Tiles()[3]);
}

INSTANTIATE_TEST_SUITE_P(Modes, LLKUIPropHintMode,
                         ::testing::Values(HintModeCase{GameMode::kMode1, true},
                                           HintModeCase{GameMode::kMode2, false},
                                           HintModeCase{GameMode::kMode3, false}),
                         [](const ::testing::TestParamInfo<HintModeCase>& info) {
                           // Test names may hold only letters, digits and underscores, and no two
                           // in a suite may be equal.
                           return "Mode" + std::to_string(int(info.param.mode));
                         });

TEST_F(LLKUIPropTest, OneHintPerResetAndPausesDoNotCount) {
  Build();
  ASSERT_FALSE(mBoard->IsDeadLLK());
  Play(5);
  // The paused minute adds nothing: 5 + 4.75 s of play are still one frame short of the hint.
  Play(60, GameState::kInGamePause);
  Play(4.75);
  EXPECT_FALSE(HintShown());
  Frames(1, kQuarter);
  ASSERT_TRUE(HintShown());
  HideHint();
  Play(30);
  EXPECT_FALSE(HintShown()) << "no second hint without a reset";

  using Reset = std::function<void()>;
  for (const Reset& reset :
       {Reset([this] { Prop()->ResetTimeIndex(); }), Reset([this] { mBoard->CancelSelectedLLK(); })}) {
    // Either call restarts the count, even though no tile is selected for CancelSelectedLLK() to
    // drop.
    reset();
    Play(9.75);
    EXPECT_FALSE(HintShown());
    Frames(1, kQuarter);
    EXPECT_TRUE(HintShown());
    HideHint();
  }
}

TEST_F(LLKUIPropTest, NoPairAtHintTimeShowsNothingUntilAReset) {
  BuildSquare();
  KeepTiles(kLiveSquare);
  // The dead-board check has run on the live board; turning it dead now is not noticed.
  Play(9.75);
  // The board turns dead one frame before the hint is due, so the search at 10 s finds no pair.
  KeepTiles(kDeadSquare);
  Frames(1, kQuarter);
  EXPECT_FALSE(HintShown());
  KeepTiles(kLiveSquare);
  // The failed try has used up this count: even a linkable board brings no hint until
  // ResetTimeIndex().
  Play(30);
  EXPECT_FALSE(HintShown());
  Prop()->ResetTimeIndex();
  Play(10);
  EXPECT_TRUE(HintShown());
}

TEST_F(LLKUIPropTest, MagnifierOnADeadBoardReshufflesThenRemovesOnePairWithItsPath) {
  BuildSquare();
  KeepTiles(kDeadSquare);
  platform::Log::ClearRecent();
  Prop()->MagnifierLLK();
  // At least once, because a reshuffle may deal another dead square and has to be repeated.
  EXPECT_GE(platform::Log::Count("系统: 自动更新..."), 1);
  ASSERT_EQ(mBoard->mLLKList.size(), 2u);
  EXPECT_EQ(Tiles()[0]->mState, Tiles()[1]->mState) << "the pair left is the other kind";
  EXPECT_EQ(ChildrenNamed("LLKBomb").size(), 2u);
  const std::vector<platform::SceneObject*> points = ChildrenNamed("LLKLinePoint");
  ASSERT_GE(points.size(), 2u);
  // The path runs between the two cells now empty.
  const Cell from = CellAt(points.front()->LocalPosition());
  const Cell to = CellAt(points.back()->LocalPosition());
  EXPECT_EQ(mBoard->mState[from.first][from.second], 0);
  EXPECT_EQ(mBoard->mState[to.first][to.second], 0);
  EXPECT_NE(from, to);
  ExpectNothingSelectedOrShown();
}

TEST_F(LLKUIPropTest, MagnifierWithATileSelectedRemovesALinkedPairAndClearsTheSelection) {
  Build();
  const std::map<Cell, int> before = Layout();
  mBoard->SelectProp(Tiles()[20]);
  mBoard->ShowBlueCircle(mBoard->GetPoint(1, 1), mBoard->GetPoint(2, 1));
  Prop()->MagnifierLLK();
  const std::map<Cell, int> after = Layout();
  ASSERT_EQ(after.size(), before.size() - 2);
  std::vector<Cell> removed;
  for (const auto& [cell, kind] : before) {
    if (!after.count(cell))
      removed.push_back(cell);
    else
      EXPECT_EQ(after.at(cell), kind);
  }
  ASSERT_EQ(removed.size(), 2u);
  EXPECT_EQ(before.at(removed[0]), before.at(removed[1]));
  const std::vector<platform::SceneObject*> points = ChildrenNamed("LLKLinePoint");
  ASSERT_GE(points.size(), 2u);
  // Compared as sets, because the test doesn't fix which of the two tiles the path starts from.
  EXPECT_EQ((std::set<Cell>{CellAt(points.front()->LocalPosition()), CellAt(points.back()->LocalPosition())}),
            (std::set<Cell>(removed.begin(), removed.end())));
  // Each line brings two points of its own: a path with one bend has two lines and four points.
  EXPECT_EQ(ChildrenNamed("LLKLine").size(), points.size() / 2);
  ExpectNothingSelectedOrShown();
}

TEST_F(LLKUIPropTest, MagnifierRemovesNothingWhenNoReshuffleHelps) {
  BuildSquare();
  // Four different kinds hold no pair in any order, so the reshuffles run to their limit and the
  // magnifier gives up with all tiles in place.
  KeepTiles({{1, 1, 1}, {1, 2, 2}, {2, 1, 3}, {2, 2, 4}});
  platform::Log::ClearRecent();
  Prop()->MagnifierLLK();
  EXPECT_EQ(platform::Log::Count("自动更新达到最大次数，自动退出..."), 1);
  EXPECT_EQ(mBoard->mLLKList.size(), 4u);
  EXPECT_TRUE(ChildrenNamed("LLKLine").empty());
  EXPECT_TRUE(ChildrenNamed("LLKBomb").empty());
}

namespace {

class LLKUIPropBomb : public LLKUIPropTest, public ::testing::WithParamInterface<bool> {};

}  // namespace

TEST_P(LLKUIPropBomb, RemovesEveryTileOfOneKindAndNothingElse) {
  const bool withSelection = GetParam();
  Build();
  const std::map<Cell, int> before = Layout();
  LLK* selected = Tiles()[17];
  // Read now, because the bomb may remove this tile.
  const int selectedKind = selected->mState;
  if (withSelection)
    mBoard->SelectProp(selected);
  Prop()->BombLLK();
  const std::map<Cell, int> after = Layout();
  std::set<int> goneKinds;
  int removed = 0;
  for (const auto& [cell, kind] : before) {
    if (after.count(cell)) {
      EXPECT_EQ(after.at(cell), kind);
      continue;
    }
    goneKinds.insert(kind);
    ++removed;
  }
  // One entry means that a single kind lost tiles; the count below then shows that none of that
  // kind was left behind.
  ASSERT_EQ(goneKinds.size(), 1u);
  const int kind = *goneKinds.begin();
  EXPECT_EQ(removed, KindCounts(before).at(kind)) << "all of the kind";
  EXPECT_EQ(KindCounts(after).count(kind), 0u);
  if (withSelection) {
    EXPECT_EQ(kind, selectedKind);
  }
  EXPECT_EQ(ChildrenNamed("LLKBomb").size(), std::size_t(removed));
  EXPECT_TRUE(ChildrenNamed("LLKLine").empty()) << "no path for a bomb";
  ExpectNothingSelectedOrShown();
}

INSTANTIATE_TEST_SUITE_P(Target, LLKUIPropBomb, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? std::string("SelectedTile") : std::string("RandomTile");
                         });

TEST_F(LLKUIPropTest, BombIsOneRemovalEventWithItsBannerAtTheFirstTile) {
  Build();
  // Kind 1 has four tiles on this board.
  LLK* target = nullptr;
  for (LLK* t : Tiles()) {
    if (t->mState == 1 && target == nullptr)
      target = t;
  }
  ASSERT_NE(target, nullptr);
  // Measured before the bomb removes the tile; the banner is expected 20 above this point.
  const platform::Vec3 at = QZCanvas::GetParentUIPointByChildUIPoint(target->Object(), 1);
  mBoard->ListenCombo({});
  mBoard->SelectProp(target);
  Prop()->BombLLK();
  EXPECT_EQ(KindCounts(Layout()).count(1), 0u);
  const std::vector<platform::SceneObject*> banners = CanvasChildrenNamed("ComboText");
  ASSERT_EQ(banners.size(), 1u);
  EXPECT_EQ(banners[0]->GetComponentAt<platform::Text>("Text")->mText, "1:1");
  EXPECT_EQ(banners[0]->LocalPosition(), (platform::Vec3{at.x, at.y + 20, at.z}));
  // Four tiles go at once but count as one step of the combo.
  EXPECT_EQ(mBoard->mComboMaxNum, 1);
}

TEST_F(LLKUIPropTest, ABombThatClearsTheBoardWinsTheLevel) {
  Build();
  // With one kind on the board, a bomb without a selection can only pick 8. The tiles share no row
  // or column, which doesn't matter because a bomb needs no path.
  KeepTiles({{3, 3, 8}, {7, 8, 8}});
  Prop()->BombLLK();
  EXPECT_TRUE(mBoard->mLLKList.empty());
  EXPECT_EQ(GameDefine::kGameState, GameState::kGameWillOver);
  ExpectNothingSelectedOrShown();
}

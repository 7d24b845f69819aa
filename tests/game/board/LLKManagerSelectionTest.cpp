/*
 * Drives a dealt board through touch lookup, selection, the choose sound, link drawing and
 * removal, and checks the result in the board's list and grid, the scene children and the log.
 * Each test calls Build first, and many then cut the board down with KeepTiles so that positions
 * and counts are known. Time passes only when a test steps the engine, which is how the sound gap,
 * the life of a drawn path and the bursts are measured. The game state is a global shared with the
 * board, so tests set it to pause play or to end it, and read it back to detect a win.
 */
#include <ostream>
#include <string>
#include <vector>

#include "game/props/LLKUIProp.h"
#include "platform/ui/Image.h"
#include "tests/game/BoardFixture.h"
#include "toolkit/QZCanvas.h"

namespace {

class LLKManagerSelection : public BoardFixture {
 protected:
  // The rings in creation order: the two hint rings, then the selection ring.
  std::vector<platform::SceneObject*> Rings() const { return ChildrenNamed("LLKCircle"); }
  // Needs a board whose rings exist: at() throws when there are fewer than three. The list is
  // gathered anew on each call, so it follows the board's current children.
  platform::SceneObject* SelectRing() const { return Rings().at(2); }
  // Gives the tile's centre in the space GetPropByTouch takes, with the board's own scale and
  // position applied. With scale 1 and the board at (10, -6), a tile at (-120, 140) comes out at
  // (-110, 134).
  static platform::Vec3 Lifted(const LLK& tile) {
    return QZCanvas::GetParentUIPointByChildUIPoint(tile.Object(), 1);
  }
  // Lines of the root's record of a won level.
  static int WinRecords() {
    // Counts log lines that start with the prefix: rfind with position 0 can match only at the
    // start. The tests compare the count with 0 or 1, so a win recorded twice fails as well.
    int count = 0;
    for (const platform::LogLine& line : platform::Log::Recent())
      count += line.text.rfind("最大完成关卡:", 0) == 0 ? 1 : 0;
    return count;
  }
  void ExpectNoRingShown() const {
    for (platform::SceneObject* ring : Rings())
      EXPECT_FALSE(ring->ActiveSelf());
  }
};

// One touch near the tile at (1, 1). y grows upwards while row numbers grow downwards, so a
// negative dy moves towards row 2.
struct TouchCase {
  const char* name;
  // Offset from the centre of the tile at (1, 1), in canvas units.
  float dx;
  float dy;
  // The cell expected under the point, or (-1, -1) for none.
  int x;
  int y;
};

}  // namespace

// Cells are 40 units apart, so each square reaches 20 units from its centre and neighbours share
// an edge. A point on that edge lies in both squares and must go to the tile that comes first in
// the list: (1, 1) before (2, 1) and (1, 2).
TEST_F(LLKManagerSelection, HitSquareIsOneCellEdgesIncludedAndTheEarlierTileWinsASharedEdge) {
  Build();
  // Unit scale and a board moved off the canvas origin: centres and edges are exact.
  mBoardObject->SetLocalScale({1, 1, 1});
  mBoardObject->SetLocalPosition({10, -6, 0});
  const platform::Vec3 c = Lifted(*TileAt(1, 1));
  // Cell (1, 1) of the 9 x 10 grid is at (-120, 140) on the board. This fixes the starting point
  // first, so that a failure below is about the hit square and not about the conversion.
  ASSERT_EQ(c, (platform::Vec3{10 - 120, -6 + 140, 0}));
  const TouchCase cases[] = {
      {"Centre", 0, 0, 1, 1},
      {"SharedEdgeWithTheNextColumn", 20, 0, 1, 1},
      {"JustPastTheSharedEdge", 20.5f, 0, 2, 1},
      {"SharedEdgeWithTheNextRow", 0, -20, 1, 1},
      {"CornerOfFourTiles", 20, -20, 1, 1},
      {"OuterLeftEdge", -20, 5, 1, 1},
      {"OuterTopEdge", 3, 20, 1, 1},
      {"PastTheOuterLeftEdge", -20.5f, 0, -1, -1},
      {"PastTheOuterTopEdge", 0, 20.5f, -1, -1},
  };
  for (const TouchCase& t : cases) {
    // z plays no part.
    const platform::Ref<LLK> hit = mBoard->GetPropByTouch({c.x + t.dx, c.y + t.dy, 55});
    // A negative column marks a case where no tile may be hit.
    if (t.x < 0) {
      EXPECT_FALSE(hit) << t.name;
      continue;
    }
    ASSERT_TRUE(hit) << t.name;
    EXPECT_EQ((std::pair{hit->mX, hit->mY}), (std::pair{t.x, t.y})) << t.name;
  }
}

// Half a cell is 20 units, and 20 * 1.1 = 22. The offsets stay 0.01 to either side of 22 because
// 1.1f is not exact, so a touch right on the edge could fall either way.
TEST_F(LLKManagerSelection, HitSquareIsFortyFourUnitsAtTheBoardScaleOfATablet) {
  Build();
  ASSERT_EQ(mBoardObject->LocalScale().x, 1.1f);
  // A corner tile, so that nothing lies beyond its left and top edges.
  const platform::Vec3 c = Lifted(*TileAt(1, 1));
  for (const auto& [dx, dy] : {std::pair{-21.99f, 0.0f}, std::pair{0.0f, 21.99f}, std::pair{-21.99f, 21.99f}})
    EXPECT_EQ(mBoard->GetPropByTouch({c.x + dx, c.y + dy, 0}), TileAt(1, 1)) << dx << "," << dy;
  for (const auto& [dx, dy] : {std::pair{-22.01f, 0.0f}, std::pair{0.0f, 22.01f}})
    EXPECT_FALSE(mBoard->GetPropByTouch({c.x + dx, c.y + dy, 0})) << dx << "," << dy;
  // Inside the neighbour's square, 22.01 to the right.
  EXPECT_EQ(mBoard->GetPropByTouch({c.x + 22.01f, c.y, 0}), TileAt(2, 1));
  // Far to the right of the board: the last playable column ends at (120 + 20) * 1.1 = 154.
  EXPECT_FALSE(mBoard->GetPropByTouch({400, 0, 0}));
}

// The second selection is made without clearing the first, so the one ring has to move to the new
// tile instead of a second ring appearing.
TEST_F(LLKManagerSelection, SelectingShowsTheRingAtTheTileAndPopsItsFruit) {
  Build();
  LLK* first = TileAt(3, 4);
  LLK* second = TileAt(5, 2);
  mBoard->SelectProp(first);
  EXPECT_EQ(mBoard->mSelectedLLK, first);
  EXPECT_TRUE(SelectRing()->ActiveSelf());
  EXPECT_EQ(SelectRing()->LocalPosition(), first->Object().LocalPosition());
  EXPECT_EQ(first->Object().Find("Fruit")->LocalScale(), GameDefine::kScaleOne * 0.85f);
  mBoard->SelectProp(second);
  EXPECT_EQ(mBoard->mSelectedLLK, second);
  EXPECT_EQ(SelectRing()->LocalPosition(), second->Object().LocalPosition());
  // The hint rings are not the selection's.
  EXPECT_FALSE(Rings()[0]->ActiveSelf());
  EXPECT_FALSE(Rings()[1]->ActiveSelf());
}

namespace {

struct ThrottleCase {
  const char* name;
  // Frames between the first selection and the second, with their length in seconds.
  std::vector<double> frames;
  // Held while the frames run and set back before the second selection, so only the gap between
  // the two selections differs from case to case.
  GameState stateBetween;
  bool secondPlays;
};

void PrintTo(const ThrottleCase& c, std::ostream* os) {
  *os << c.name;
}

class LLKManagerChooseSound : public LLKManagerSelection,
                              public ::testing::WithParamInterface<ThrottleCase> {};

}  // namespace

// The gap is measured in time spent in play. Only the sound is throttled: a selection made too
// early must still change the selected tile.
TEST_P(LLKManagerChooseSound, PlaysAtMostOncePerTenthOfASecondOfPlay) {
  const ThrottleCase& c = GetParam();
  Build({.withSound = true});
  platform::AudioSource* choose = Sound(SoundType::Choose);
  ASSERT_NE(choose, nullptr);
  mBoard->SelectProp(TileAt(1, 1));
  EXPECT_TRUE(choose->IsPlaying());
  // Stopped, so that the second selection shows whether it started the sound again.
  choose->Stop();
  GameDefine::kGameState = c.stateBetween;
  for (double seconds : c.frames)
    mEngine->Step(seconds);
  GameDefine::kGameState = GameState::kInGamePlay;
  mBoard->SelectProp(TileAt(2, 1));
  EXPECT_EQ(choose->IsPlaying(), c.secondPlays);
  EXPECT_EQ(mBoard->mSelectedLLK, TileAt(2, 1)) << "a silent selection still selects";
}

// The frames of a case add up: 0.05 + 0.04 = 0.09 s stays silent, while 0.05 + 0.05 = 0.1 s is
// enough, so the limit itself counts as elapsed. The paused case runs for 0.5 s and still adds
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Gaps, LLKManagerChooseSound,
    ::testing::Values(ThrottleCase{"FiveHundredthsIsSilent", {0.05}, GameState::kInGamePlay, false},
                      ThrottleCase{"JustUnderATenth", {0.05, 0.04}, GameState::kInGamePlay, false},
                      ThrottleCase{"ATenthPlays", {0.05, 0.05}, GameState::kInGamePlay, true},
                      ThrottleCase{"LongerPlays", {0.25}, GameState::kInGamePlay, true},
                      ThrottleCase{"PausedTimeDoesNotCount", {0.25, 0.25}, GameState::kInGamePause, false}),
    [](const ::testing::TestParamInfo<ThrottleCase>& info) { return std::string(info.param.name); });

TEST_F(LLKManagerSelection, ThreeSegmentPathShowsThreeLinesAndSixPointsForFourTenthsOfASecond) {
  Build();
  // Each entry is column, row, kind. The tile of kind 5 at (4, 4) blocks the straight line between
  // the two of kind 3.
  KeepTiles({{2, 4, 3}, {6, 4, 3}, {4, 4, 5}});
  // Phase 2 offers row 5 first: below the blocker.
  ASSERT_TRUE(mBoard->IsClear(*TileAt(2, 4), *TileAt(6, 4), true));
  const std::vector<platform::SceneObject*> lines = ChildrenNamed("LLKLine");
  const std::vector<platform::SceneObject*> points = ChildrenNamed("LLKLinePoint");
  ASSERT_EQ(lines.size(), 3u);
  ASSERT_EQ(points.size(), 6u);
  // A segment from (i, j) to (m, n). yScale is its length divided by 20: one cell gives 40 / 20 =
  // 2, four cells give 160 / 20 = 8. Horizontal segments are turned by 90 degrees, so the length
  // is in the y scale for both directions.
  struct Segment {
    int i, j, m, n;
    float yScale;
    bool turned;
  };
  const Segment path[] = {{2, 4, 2, 5, 2, false}, {2, 5, 6, 5, 8, true}, {6, 5, 6, 4, 2, false}};
  // Segment k owns points 2k and 2k + 1. Each segment brings both of its ends, so a corner of the
  // path carries two points, which is why three segments make six.
  for (std::size_t k = 0; k < 3; ++k) {
    const Segment& s = path[k];
    const platform::Vec3 a = mBoard->GetPoint(s.i, s.j);
    const platform::Vec3 b = mBoard->GetPoint(s.m, s.n);
    EXPECT_EQ(lines[k]->LocalPosition(), (platform::Vec3{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, 0}));
    EXPECT_EQ(lines[k]->LocalScale(), (platform::Vec3{0.85f, s.yScale, 1}));
    EXPECT_NEAR(lines[k]->LocalEuler().z, s.turned ? 90 : 0, 1e-3) << "segment " << k;
    EXPECT_EQ(points[2 * k]->LocalPosition(), a);
    EXPECT_EQ(points[2 * k + 1]->LocalPosition(), b);
  }
  // 0.3 + 0.09 = 0.39 s is still within the 0.4 s, and the later step of 0.02 brings it to 0.41 s.
  mEngine->Step(0.3);
  mEngine->Step(0.09);
  EXPECT_EQ(ChildrenNamed("LLKLine").size(), 3u);
  mEngine->Step(0.02);
  EXPECT_EQ(ChildrenNamed("LLKLine").size(), 0u);
  EXPECT_EQ(ChildrenNamed("LLKLinePoint").size(), 0u);
  // Drawing changes nothing on the board.
  EXPECT_EQ(mBoard->mLLKList.size(), 3u);
}

TEST_F(LLKManagerSelection, RemovingAPairClearsCellsAtOnceShowsBurstsAndEndsWithNothingSelected) {
  Build();
  KeepTiles({{1, 1, 4}, {1, 2, 4}, {5, 5, 6}, {6, 6, 6}});
  LLK* selected = TileAt(1, 1);
  LLK* tapped = TileAt(1, 2);
  // Both positions are copied before the removal, since the tiles are no longer on the board when
  // the bursts are compared with them.
  const platform::Vec3 selectedAt = selected->Object().LocalPosition();
  const platform::Vec3 tappedAt = tapped->Object().LocalPosition();
  mBoard->SelectProp(selected);
  mBoard->ShowBlueCircle(mBoard->GetPoint(5, 5), mBoard->GetPoint(6, 6));
  // The tip values are set away from their resting state, so the checks below can tell a reset
  // from values that were never touched. The selection ring and the hint rings are put on show for
  // the same reason.
  mBoard->mLLKUIProp->mTipTimeIndex = 4;
  mBoard->mLLKUIProp->mIsTipPlayer = true;
  mBoard->RemoveTwoLLK(selected, tapped);

  // No frame is stepped before these checks: list, grid and scene children must agree as soon as
  // the call returns.
  EXPECT_EQ(Tiles(), (std::vector<LLK*>{TileAt(5, 5), TileAt(6, 6)}));
  EXPECT_EQ(mBoard->mState[1][1], 0);
  EXPECT_EQ(mBoard->mState[1][2], 0);
  EXPECT_EQ(ChildrenNamed("LLK").size(), 2u);
  EXPECT_FALSE(mBoard->mSelectedLLK);
  ExpectNoRingShown();
  EXPECT_EQ(mBoard->mLLKUIProp->mTipTimeIndex, 0.0f);
  EXPECT_FALSE(mBoard->mLLKUIProp->mIsTipPlayer);
  EXPECT_EQ(GameDefine::kGameState, GameState::kInGamePlay);

  // The bursts come in argument order, the selected tile's first and the tapped tile's second.
  const std::vector<platform::SceneObject*> bursts = ChildrenNamed("LLKBomb");
  ASSERT_EQ(bursts.size(), 2u);
  EXPECT_EQ(bursts[0]->LocalPosition(), selectedAt);
  EXPECT_EQ(bursts[1]->LocalPosition(), tappedAt);
  EXPECT_EQ(bursts[0]->LocalScale(), GameDefine::kScaleOne);
  EXPECT_EQ(bursts[0]->GetComponent<platform::Image>()->mSprite->path, FramePath("GL_NewBomb", 1));
  // 22 frames of 0.02 s, played once, then the burst removes itself.
  Frames(21, 0.02);
  EXPECT_EQ(ChildrenNamed("LLKBomb").size(), 2u);
  Frames(1, 0.02);
  EXPECT_EQ(ChildrenNamed("LLKBomb").size(), 0u);
}

// The win hangs on the list becoming empty during play, so the first of two removals must leave
// the state alone.
TEST_F(LLKManagerSelection, TheLastRemovalWinsTheLevelOnce) {
  Build();
  KeepTiles({{2, 3, 7}, {4, 3, 7}});
  LLK* first = TileAt(2, 3);
  mBoard->RemoveOneLLK(first);
  EXPECT_EQ(mBoard->mLLKList.size(), 1u);
  EXPECT_EQ(GameDefine::kGameState, GameState::kInGamePlay) << "one tile left is no win";
  mBoard->RemoveOneLLK(TileAt(4, 3));
  EXPECT_TRUE(mBoard->mLLKList.empty());
  EXPECT_EQ(GameDefine::kGameState, GameState::kGameWillOver);
  // The root records the won level once.
  EXPECT_EQ(WinRecords(), 1);
}

// The win is declared while the pair is being removed, and the clearing of selection and rings
// must still take place after it.
TEST_F(LLKManagerSelection, TheWinningPairStillEndsWithTheSelectionCleared) {
  Build();
  KeepTiles({{2, 3, 7}, {4, 3, 7}});
  mBoard->SelectProp(TileAt(2, 3));
  mBoard->RemoveTwoLLK(TileAt(2, 3), TileAt(4, 3));
  EXPECT_EQ(GameDefine::kGameState, GameState::kGameWillOver);
  EXPECT_FALSE(mBoard->mSelectedLLK);
  ExpectNoRingShown();
  EXPECT_EQ(WinRecords(), 1);
}

// The same removal as a winning one, but the state has already left play, so the empty board must
// not write a second record.
TEST_F(LLKManagerSelection, EmptyingTheBoardOutsidePlayIsNoWin) {
  Build();
  KeepTiles({{2, 3, 7}, {4, 3, 7}});
  GameDefine::kGameState = GameState::kGameWillOver;
  mBoard->RemoveTwoLLK(TileAt(2, 3), TileAt(4, 3));
  EXPECT_TRUE(mBoard->mLLKList.empty());
  EXPECT_EQ(WinRecords(), 0);
}

TEST_F(LLKManagerSelection, RemovingAGoneTileIsLoggedAndChangesNothing) {
  Build();
  // Held as a Ref and not as a plain pointer, because it is used again after the tile has been
  // removed.
  const platform::Ref<LLK> gone = TileAt(1, 1);
  mBoard->RemoveOneLLK(gone);
  const std::size_t left = mBoard->mLLKList.size();
  mBoard->RemoveOneLLK(gone);
  // A pair with one tile gone is refused as a whole: the tile at (2, 2) must still be there
  // afterwards.
  mBoard->RemoveTwoLLK(gone, TileAt(2, 2));
  mBoard->SelectProp(gone);
  EXPECT_EQ(mBoard->mLLKList.size(), left);
  EXPECT_NE(TileAt(2, 2), nullptr);
  EXPECT_FALSE(mBoard->mSelectedLLK);
  EXPECT_EQ(platform::Log::Count("LLKManager: asked to remove a tile that is gone."), 1);
  EXPECT_EQ(platform::Log::Count("LLKManager: asked to remove a pair of which a tile is gone."), 1);
  EXPECT_EQ(platform::Log::Count("LLKManager: asked to select a tile that is gone."), 1);
}

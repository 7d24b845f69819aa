/*
 * Drives the focus cursor with synthetic key and pad events through the play scene that the
 * fixture builds, then checks its cell, its visibility and what the board does. Tests call
 * StartPlay first, because the helpers work through the component pointer it stores. The first
 * press only shows the cursor; later ones move it or tap its cell, so tests spend one press before
 * they count steps. A pointer tap hides the cursor again, and in a paused game keys change neither
 * cursor nor selection.
 */
#include "game/scene/LLKFocus.h"

#include <ostream>
#include <string>
#include <vector>

#include "tests/game/PlaySceneFixture.h"

using Kind = platform::InputEvent::Kind;
using platform::Key;
using platform::PadButton;

namespace {

// On 768 x 1024 the board is 9 x 10 cells: the playable area is columns 1 to 7 and rows 1 to 8, and the
// board's centre cell is (4, 4).
class LLKFocusTest : public PlaySceneFixture {
 protected:
  void StartPlay() {
    BuildPlay();
    Frame();
    mFocus = mBoardObject->GetComponent<LLKFocus>();
    ASSERT_NE(mFocus, nullptr);
  }
  void Press(Key key) { Frame({{Kind::kKeyDown, static_cast<int>(key), {}, false}}); }
  void Press(PadButton button) { Frame({{Kind::kPadButtonDown, static_cast<int>(button), {}, false}}); }
  // Steps the shown cursor onto a cell with the arrow keys.
  void MoveTo(int x, int y) {
    // Reads the cell again after each press, so the loops end only once the cursor arrives: the
    // target must lie in the playable area and the game must be in play. From (4, 4) to (6, 3)
    // this presses right twice, then up once, as rows count downwards.
    while (mFocus->mX < x)
      Press(Key::kRight);
    while (mFocus->mX > x)
      Press(Key::kLeft);
    while (mFocus->mY < y)
      Press(Key::kDown);
    while (mFocus->mY > y)
      Press(Key::kUp);
  }
  // Column and row go into one vector so that a single EXPECT_EQ compares both and prints both on
  // a mismatch.
  std::vector<int> Cursor() const { return {mFocus->mX, mFocus->mY}; }
  const platform::SceneObject* FrameObject() const { return mBoardObject->Find("FocusFrame"); }

  LLKFocus* mFocus = nullptr;
};

struct EdgeCase {
  const char* name;
  // What one step is: a key or a pad button, and which.
  bool pad;
  // The Key or PadButton value as an int, so that one table can hold both; the pad flag says which
  // enum to cast it back to.
  int input;
  // The cell, as {column, row}, where the cursor must rest when presses go on past the edge.
  std::vector<int> edge;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const EdgeCase& c, std::ostream* os) {
  *os << c.name;
}

class LLKFocusEdges : public LLKFocusTest, public ::testing::WithParamInterface<EdgeCase> {};

}  // namespace

TEST_P(LLKFocusEdges, StepsOneCellAPressAndStopsAtThePlayableAreasEdge) {
  const EdgeCase& c = GetParam();
  StartPlay();
  const auto step = [&] {
    if (c.pad)
      Press(static_cast<PadButton>(c.input));
    else
      Press(static_cast<Key>(c.input));
  };
  step();
  ASSERT_TRUE(mFocus->mIsShow);
  EXPECT_EQ(Cursor(), (std::vector<int>{4, 4})) << "the first press shows the cursor at the board's centre";
  step();
  EXPECT_NE(Cursor(), (std::vector<int>{4, 4})) << "one cell a press";
  EXPECT_EQ(std::abs(mFocus->mX - 4) + std::abs(mFocus->mY - 4), 1);
  // The farthest edge, row 8, is four cells from the centre and the other three edges are three
  // cells away. One step is already made, so ten more always run past the edge, and the surplus
  // presses must not move the cursor.
  for (int n = 0; n < 10; ++n)
    step();
  EXPECT_EQ(Cursor(), c.edge);
  const platform::Vec3 cell = mBoard->GetPoint(c.edge[0], c.edge[1]);
  ASSERT_NE(FrameObject(), nullptr);
  EXPECT_TRUE(FrameObject()->ActiveSelf());
  EXPECT_EQ(FrameObject()->LocalPosition(), cell) << "the mark sits on the focused cell";
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, LLKFocusEdges,
    ::testing::Values(EdgeCase{"up_arrow", false, static_cast<int>(Key::kUp), {4, 1}},
                      EdgeCase{"down_arrow", false, static_cast<int>(Key::kDown), {4, 8}},
                      EdgeCase{"left_arrow", false, static_cast<int>(Key::kLeft), {1, 4}},
                      EdgeCase{"right_arrow", false, static_cast<int>(Key::kRight), {7, 4}},
                      EdgeCase{"w", false, static_cast<int>(Key::kW), {4, 1}},
                      EdgeCase{"a", false, static_cast<int>(Key::kA), {1, 4}},
                      EdgeCase{"s", false, static_cast<int>(Key::kS), {4, 8}},
                      EdgeCase{"d", false, static_cast<int>(Key::kD), {7, 4}},
                      EdgeCase{"dpad_up", true, static_cast<int>(PadButton::kDpadUp), {4, 1}},
                      EdgeCase{"dpad_right", true, static_cast<int>(PadButton::kDpadRight), {7, 4}},
                      EdgeCase{"stick_down", true, static_cast<int>(PadButton::kStickDown), {4, 8}},
                      EdgeCase{"stick_left", true, static_cast<int>(PadButton::kStickLeft), {1, 4}}),
    [](const ::testing::TestParamInfo<EdgeCase>& info) { return std::string(info.param.name); });

TEST_F(LLKFocusTest, EnterTapsTheFocusedCellLikeAFinger) {
  StartPlay();
  const auto [a, b] = FindPair(true);
  ASSERT_NE(a, nullptr);
  // Copied before the link, because the tiles are gone once the pair is removed while their cells
  // are still checked and visited.
  const int ax = a->mX, ay = a->mY, bx = b->mX, by = b->mY;
  Press(Key::kEnter);
  EXPECT_FALSE(mBoard->mSelectedLLK) << "the first key only shows the cursor";
  MoveTo(ax, ay);
  Press(Key::kEnter);
  ASSERT_EQ(mBoard->mSelectedLLK.Get(), a);
  MoveTo(bx, by);
  // The second tap comes from the pad, so a selection made by key has to be completed by a button
  // on the same cursor.
  Press(PadButton::kA);
  EXPECT_EQ(mBoard->mState[ax][ay], 0);
  EXPECT_EQ(mBoard->mState[bx][by], 0);
  // The 7 x 8 playable cells start with 56 tiles; one removed pair leaves 54.
  EXPECT_EQ(mBoard->mLLKList.size(), 54u);
  EXPECT_FALSE(mBoard->mSelectedLLK);
  EXPECT_GE(ChildrenNamed("LLKLine").size(), 1u) << "the path is drawn";
  EXPECT_EQ(ChildrenNamed("LLKBomb").size(), 2u);

  // A press on the now empty cell changes nothing: a selected tile stays selected.
  const LLK* other = Tiles().front();
  MoveTo(other->mX, other->mY);
  Press(Key::kSpace);
  ASSERT_EQ(mBoard->mSelectedLLK.Get(), other);
  // The cursor can stand on emptied cells as well as on tiles, otherwise this loop would not reach
  // (ax, ay).
  MoveTo(ax, ay);
  Press(Key::kEnter);
  EXPECT_EQ(mBoard->mSelectedLLK.Get(), other);
  EXPECT_EQ(mBoard->mLLKList.size(), 54u);
  EXPECT_EQ(mBoard->mState[ax][ay], 0);
}

TEST_F(LLKFocusTest, APointerHidesTheCursorAndTheNextKeyShowsItOnTheSelectedTile) {
  StartPlay();
  Press(Key::kRight);
  ASSERT_TRUE(mFocus->mIsShow);
  LLK* tile = Tiles().back();
  Tap(*tile);
  ASSERT_EQ(mBoard->mSelectedLLK.Get(), tile);
  EXPECT_FALSE(mFocus->mIsShow);
  EXPECT_FALSE(FrameObject()->ActiveSelf());
  Press(Key::kUp);
  EXPECT_TRUE(mFocus->mIsShow);
  EXPECT_TRUE(FrameObject()->ActiveSelf());
  EXPECT_EQ(Cursor(), (std::vector<int>{tile->mX, tile->mY})) << "shown on the selection, not moved";
}

TEST_F(LLKFocusTest, KeysLeaveTheBoardAloneOutsidePlay) {
  StartPlay();
  // Spends the showing press before the pause. If the paused keys were heard, Down would move the
  // cursor to (4, 5) and Enter would select the tile there.
  Press(Key::kDown);
  mLayer->SetGameIsPause(true);
  Press(Key::kDown);
  Press(Key::kEnter);
  EXPECT_EQ(Cursor(), (std::vector<int>{4, 4}));
  EXPECT_FALSE(mBoard->mSelectedLLK);
}

/*
 * Feeds finger and mouse events to the play scene and checks how the board answers: which tile is
 * selected, how many tiles remain and which cells are empty. Each test builds the scene and runs a
 * frame before it picks tiles, and FindPair supplies two of a kind that can or cannot be linked,
 * as asked. A removal shows as a drop from 56 tiles to 54 with the selection cleared. Tables cover
 * tap sequences, drags by either input source and the states in which taps must be ignored.
 */
#include "game/scene/LLKTouch.h"

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/game/PlaySceneFixture.h"

using Kind = platform::InputEvent::Kind;

namespace {

class LLKTouchTest : public PlaySceneFixture {
 protected:
  // The tiles a tap sequence refers to: a linkable pair and a tile of another kind.
  struct Cast {
    LLK* first = nullptr;
    LLK* partner = nullptr;
    LLK* otherKind = nullptr;
  };
  Cast FindCast() const {
    Cast cast;
    // Unpacks the returned pair straight into the two fields. Should there be no first tile, the
    // loop picks nothing and otherKind stays null, so the caller's assertions stop the test before
    // a tile is read.
    std::tie(cast.first, cast.partner) = FindPair(true);
    for (LLK* tile : Tiles()) {
      // The null check has to come first, since the comparison reads the first tile. Tiles of one
      // kind share the same mState, so the first differing value marks another kind.
      if (cast.first != nullptr && tile->mState != cast.first->mState) {
        cast.otherKind = tile;
        break;
      }
    }
    return cast;
  }
};

// kNothing has two uses: among the taps it is a point off the board, and as the expected selection
// it means that no tile is selected.
enum class Target { kFirst, kPartner, kOtherKind, kNothing };

struct TapCase {
  const char* name;
  // Tapped in this order, each tap being handled before the next one is sent.
  std::vector<Target> taps;
  // The selection afterwards, and whether the first pair is gone.
  Target selected;
  bool removed;
};

void PrintTo(const TapCase& c, std::ostream* os) {
  *os << c.name;
}

class LLKTouchTaps : public LLKTouchTest, public ::testing::WithParamInterface<TapCase> {};

}  // namespace

TEST_P(LLKTouchTaps, TapsSelectLinkOrMoveTheSelection) {
  const TapCase& c = GetParam();
  BuildPlay();
  Frame();
  const Cast cast = FindCast();
  ASSERT_NE(cast.first, nullptr);
  ASSERT_NE(cast.otherKind, nullptr);
  // Turns a table entry into the tile picked on this particular board. The null for kNothing
  // doubles as the expected value when nothing is selected, but must not be dereferenced, which is
  // why the tap loop tests for kNothing first.
  const auto tile = [&cast](Target t) -> LLK* {
    switch (t) {
      case Target::kFirst:
        return cast.first;
      case Target::kPartner:
        return cast.partner;
      case Target::kOtherKind:
        return cast.otherKind;
      case Target::kNothing:
        break;
    }
    return nullptr;
  };
  // These references turn false once their tile is destroyed, which the raw pointers in cast
  // cannot show. The cell is copied as well, so that its state can be read after the tile has
  // gone.
  const platform::Ref<LLK> first(cast.first);
  const platform::Ref<LLK> partner(cast.partner);
  const int firstX = cast.first->mX;
  const int firstY = cast.first->mY;
  for (Target t : c.taps) {
    // The lower-left pixel lies outside the board.
    Tap(t == Target::kNothing ? platform::Vec2{1, 1} : ScreenPointOf(*tile(t)));
  }
  EXPECT_EQ(mBoard->mSelectedLLK.Get(), c.removed ? nullptr : tile(c.selected));
  EXPECT_EQ(!first && !partner, c.removed);
  // All 56 cells of the 7 x 8 playable area hold a tile at the start, and one pair fewer makes 54.
  EXPECT_EQ(mBoard->mLLKList.size(), c.removed ? 54u : 56u);
  EXPECT_EQ(mBoard->mState[firstX][firstY] == 0, c.removed);
}

// Each row gives the taps, the selection expected afterwards and whether the pair goes. For kFirst
// then kPartner the first tap selects and the second links, so the row expects kNothing and true:
// both references dead, 54 tiles and an empty first cell.
INSTANTIATE_TEST_SUITE_P(
    LLKTouch, LLKTouchTaps,
    ::testing::Values(
        TapCase{"FirstTapSelects", {Target::kFirst}, Target::kFirst, false},
        TapCase{"TappingTheSelectionKeepsIt", {Target::kFirst, Target::kFirst}, Target::kFirst, false},
        TapCase{
            "AnotherKindTakesTheSelection", {Target::kFirst, Target::kOtherKind}, Target::kOtherKind, false},
        TapCase{"TheLinkablePartnerRemovesBoth", {Target::kFirst, Target::kPartner}, Target::kNothing, true},
        TapCase{
            "MissingEveryTileKeepsTheSelection", {Target::kFirst, Target::kNothing}, Target::kFirst, false},
        TapCase{"MissingWithNothingSelected", {Target::kNothing}, Target::kNothing, false}),
    [](const ::testing::TestParamInfo<TapCase>& info) { return std::string(info.param.name); });

// Works out the pixels by itself instead of asking ScreenPointOf, so the path from screen to cell
// is checked against independent arithmetic.
TEST_F(LLKTouchTest, OneTapTurnsAScreenPixelIntoARemovalWithItsPath) {
  BuildPlay();
  Frame();
  const auto [a, b] = FindPair(true);
  ASSERT_NE(a, nullptr);
  // On 768 x 1024 the canvas is 450 x 600 units: 768/450 pixels per unit, centre at (384, 512).
  const auto pixel = [this](const LLK& tile) {
    // Goes from tile to board to screen: the tile's offset is scaled by the board, moved by the
    // board's position, turned into pixels and shifted to the screen centre. A canvas point of
    // (90, -150) becomes 90 x 1.7067 + 384 = 537.6 and -150 x 1.7067 + 512 = 256.
    const platform::Vec3 local = tile.Object().LocalPosition();
    const platform::Vec3 board = mBoardObject->LocalPosition();
    const float scale = mBoardObject->LocalScale().x;
    const float perUnit = 768.0f / 450.0f;
    return platform::Vec2{(board.x + local.x * scale) * perUnit + 384,
                          (board.y + local.y * scale) * perUnit + 512};
  };
  const int ax = a->mX, ay = a->mY, bx = b->mX, by = b->mY;
  Tap(pixel(*a));
  ASSERT_EQ(mBoard->mSelectedLLK.Get(), a);
  // A selection alone draws no path, so the lines counted further down come from the link.
  EXPECT_EQ(ChildrenNamed("LLKLine").size(), 0u);
  // Only the press is sent, without a release, so the checks below hold for the very frame in
  // which the finger goes down.
  Frame({Finger(Kind::kFingerDown, pixel(*b))});
  EXPECT_EQ(mBoard->mState[ax][ay], 0);
  EXPECT_EQ(mBoard->mState[bx][by], 0);
  EXPECT_EQ(mBoard->mLLKList.size(), 54u);
  EXPECT_FALSE(mBoard->mSelectedLLK);
  EXPECT_GE(ChildrenNamed("LLKLine").size(), 1u);
  EXPECT_EQ(ChildrenNamed("LLKBomb").size(), 2u);
}

TEST_F(LLKTouchTest, ASameKindTileThatCannotLinkTakesTheSelection) {
  BuildPlay();
  Frame();
  // Asks for two tiles of one kind with no open path between them, so a matching kind alone must
  // not remove them.
  const auto [c, d] = FindPair(false);
  ASSERT_NE(c, nullptr);
  const platform::SceneObject* fruit = c->Object().Find("Fruit");
  Tap(*c);
  // Without this check the unit scale expected at the end would prove nothing, since the fruit
  // might never have left it.
  ASSERT_NE(fruit->LocalScale(), GameDefine::kScaleOne) << "the pop is running";
  Tap(*d);
  EXPECT_EQ(mBoard->mSelectedLLK.Get(), d);
  EXPECT_EQ(mBoard->mLLKList.size(), 56u);
  // The old selection's pop stops where it is and its fruit rests at unit scale.
  EXPECT_EQ(fruit->LocalScale(), GameDefine::kScaleOne);
}

namespace {

struct DragCase {
  const char* name;
  bool phone;
};

class LLKTouchDrag : public LLKTouchTest, public ::testing::WithParamInterface<DragCase> {};

}  // namespace

TEST_P(LLKTouchDrag, DraggingFromTheSelectionOntoItsPartnerRemovesThePair) {
  // This static flag picks the input source, fingers when true and the mouse when false. It is set
  // before the scene is built, so the whole run uses one source.
  GameDefine::kIsPlayOnPhone = GetParam().phone;
  BuildPlay();
  Frame();
  const auto [a, b] = FindPair(true);
  ASSERT_NE(a, nullptr);
  // Both points are taken up front: the move destroys the tiles, yet the release still needs the
  // partner's position.
  const platform::Vec2 from = ScreenPointOf(*a);
  const platform::Vec2 to = ScreenPointOf(*b);
  const bool phone = GetParam().phone;
  Frame({phone ? Finger(Kind::kFingerDown, from) : Mouse(Kind::kMouseDown, from)});
  // Held over the selected tile: reported every frame, changes nothing.
  Frames(3);
  ASSERT_EQ(mBoard->mSelectedLLK.Get(), a);
  // Nothing was released in between, so reaching the partner with the pointer held has to count
  // like a tap on it.
  Frame({phone ? Finger(Kind::kFingerMove, to) : Mouse(Kind::kMouseMove, to)});
  EXPECT_EQ(mBoard->mLLKList.size(), 54u);
  EXPECT_FALSE(mBoard->mSelectedLLK);
  // The release happens over a cell that is now empty and must neither select nor remove anything
  // more.
  Frame({phone ? Finger(Kind::kFingerUp, to) : Mouse(Kind::kMouseUp, to)});
  EXPECT_EQ(mBoard->mLLKList.size(), 54u);
  EXPECT_FALSE(mBoard->mSelectedLLK);
}

INSTANTIATE_TEST_SUITE_P(LLKTouch, LLKTouchDrag,
                         ::testing::Values(DragCase{"Finger", true}, DragCase{"Mouse", false}),
                         [](const ::testing::TestParamInfo<DragCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(LLKTouchTest, OnlyTheChosenSourceIsHeard) {
  // Each round builds a new board, so a selection left by the phone round cannot satisfy the mouse
  // round.
  for (const bool phone : {true, false}) {
    SCOPED_TRACE(phone ? "phone" : "mouse");
    GameDefine::kIsPlayOnPhone = phone;
    BuildPlay();
    Frame();
    const platform::Vec2 at = ScreenPointOf(*Tiles()[0]);
    // The source that is not chosen first, then the chosen one.
    Frame({phone ? Mouse(Kind::kMouseDown, at) : Finger(Kind::kFingerDown, at)});
    // The ignored source is released too, so that nothing is still held when the chosen one
    // presses.
    Frame({phone ? Mouse(Kind::kMouseUp, at) : Finger(Kind::kFingerUp, at)});
    EXPECT_FALSE(mBoard->mSelectedLLK);
    Frame({phone ? Finger(Kind::kFingerDown, at) : Mouse(Kind::kMouseDown, at)});
    EXPECT_EQ(mBoard->mSelectedLLK.Get(), Tiles()[0]);
  }
}

TEST_F(LLKTouchTest, SeveralFingersInOneFrameAreHandledInOrder) {
  BuildPlay();
  Frame();
  const auto [a, b] = FindPair(true);
  ASSERT_NE(a, nullptr);
  // Both presses arrive in one batch, told apart by the last argument. The first must select and
  // the second must link; if just one of them were handled, 56 tiles would remain.
  Frame({Finger(Kind::kFingerDown, ScreenPointOf(*a), 0), Finger(Kind::kFingerDown, ScreenPointOf(*b), 1)});
  EXPECT_EQ(mBoard->mLLKList.size(), 54u);
}

namespace {

struct StateCase {
  const char* name;
  GameState state;
};

class LLKTouchOutOfPlay : public LLKTouchTest, public ::testing::WithParamInterface<StateCase> {};

}  // namespace

TEST_P(LLKTouchOutOfPlay, TapsDoNothingOutsidePlay) {
  BuildPlay();
  Frame();
  const auto [a, b] = FindPair(true);
  ASSERT_NE(a, nullptr);
  // A selection is made while play still runs, so that a later tap on the partner would have a
  // visible effect if it were heard.
  Tap(*a);
  ASSERT_EQ(mBoard->mSelectedLLK.Get(), a);
  switch (GetParam().state) {
    case GameState::kInGamePause:
      mLayer->SetGameIsPause(true);
      break;
    case GameState::kGameWillOver:
      mLayer->LoadGameOver(false);
      break;
    // The game-over state starts out like the ending one and is reached by letting ten frames
    // pass. The assertion after the switch confirms that the wanted state really came about.
    default:
      mLayer->LoadGameOver(false);
      Frames(10);
      break;
  }
  ASSERT_EQ(GameDefine::kGameState, GetParam().state);
  // If it were heard, this tap would link the pair and leave 54 tiles; the next one is aimed at
  // the last tile in the list.
  Tap(*b);
  Tap(*Tiles().back());
  EXPECT_EQ(mBoard->mSelectedLLK.Get(), a);
  EXPECT_EQ(mBoard->mLLKList.size(), 56u);
}

INSTANTIATE_TEST_SUITE_P(LLKTouch, LLKTouchOutOfPlay,
                         ::testing::Values(StateCase{"Paused", GameState::kInGamePause},
                                           StateCase{"LevelEnding", GameState::kGameWillOver},
                                           StateCase{"GameOverPanel", GameState::kInGameOver}),
                         [](const ::testing::TestParamInfo<StateCase>& info) {
                           return std::string(info.param.name);
                         });

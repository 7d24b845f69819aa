/*
 * Checks how a board is set up and judged: grid size and scale from the screen shape, cell
 * positions, the dealing of pairs, fruit images, drawn links and the search for a dead board.
 * Build runs the set-up, and its options stop it before the deal, change the grid size just ahead
 * of it or hold back images. The grid size lives in statics of LLKManager, so a test can change it
 * and GetPoint and IsLegal follow at once. A dealt board holds each kind twice, in the tile and in
 * the grid cell, and tests that alter a board have to decide which of the two to change.
 */
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "game/props/LLKUIProp.h"
#include "platform/ui/Image.h"
#include "tests/game/BoardFixture.h"

namespace {

class LLKManagerTest : public BoardFixture {};

// A screen size and the board expected from it. The tile count is the grid without its border: (9
// - 2) * (10 - 2) = 56 and (8 - 2) * (11 - 2) = 54.
struct AspectCase {
  const char* name;
  int width;
  int height;
  int columns;
  int rows;
  float factor;
  std::size_t tiles;
};

// Found by GoogleTest through the argument type, so a failing case is reported by its name instead
// of the raw bytes of the struct.
void PrintTo(const AspectCase& c, std::ostream* os) {
  *os << c.name;
}

class LLKManagerAspect : public BoardFixture, public ::testing::WithParamInterface<AspectCase> {};

}  // namespace

TEST_P(LLKManagerAspect, ChoosesGridAndScaleByScreenAspect) {
  const AspectCase& c = GetParam();
  Build({.screenWidth = c.width, .screenHeight = c.height});
  EXPECT_EQ(LLKManager::mMaxXNum, c.columns);
  EXPECT_EQ(LLKManager::mMaxYNum, c.rows);
  EXPECT_EQ(mBoardObject->LocalScale(), (platform::Vec3{c.factor, c.factor, c.factor}));
  EXPECT_EQ(mBoard->mLLKList.size(), c.tiles);
}

// The aspect is height divided by width, with limits at 1.45 and 1.85. 1449 / 1000 = 1.449 stays
// in the first group, while 1566 / 1080 = 1.45 and 1998 / 1080 = 1.85 lie exactly on a limit and
// belong to the group above it. The grid changes only at the first limit; at the second only the
// scale does.
INSTANTIATE_TEST_SUITE_P(Screens, LLKManagerAspect,
                         ::testing::Values(AspectCase{"Tablet768x1024", 768, 1024, 9, 10, 1.1f, 56},
                                           AspectCase{"Tablet1536x2048", 1536, 2048, 9, 10, 1.1f, 56},
                                           AspectCase{"JustBelow145", 1000, 1449, 9, 10, 1.1f, 56},
                                           AspectCase{"Exactly145CountsAbove", 1080, 1566, 8, 11, 1.15f, 54},
                                           AspectCase{"Phone1080x1920", 1080, 1920, 8, 11, 1.15f, 54},
                                           AspectCase{"Exactly185CountsAbove", 1080, 1998, 8, 11, 0.95f, 54},
                                           AspectCase{"Tall1080x2160", 1080, 2160, 8, 11, 0.95f, 54}),
                         [](const ::testing::TestParamInfo<AspectCase>& info) {
                           return std::string(info.param.name);
                         });

// The factor multiplies the scale the object already has and does not replace it: (2, 3, 1)
// becomes (2.2, 3.3, 1.1). This happens when the component is added, without any deal.
TEST_F(LLKManagerTest, ScaleFactorMultipliesTheSceneScaleAndTheBoardRegisters) {
  Build({.initObj = false});
  EXPECT_EQ(mLayer->mLLKManager.Get(), mBoard);
  platform::SceneObject* other = mEngine->GetScene().CreateObject("LLKManager", mRoot.Get());
  other->SetLocalScale({2, 3, 1});
  LLKManager* second = other->AddComponent<LLKManager>();
  EXPECT_EQ(other->LocalScale(), (platform::Vec3{2 * 1.1f, 3 * 1.1f, 1.1f}));
  // The last board created is the one the root knows.
  EXPECT_EQ(mLayer->mLLKManager.Get(), second);
}

// x is (i - (columns - 1) / 2) * 40 and y is ((rows - 1) / 2 - j) * 40. In ten rows, row 5 gives
// (4.5 - 5) * 40 = -20. An odd count puts a cell on the origin; an even count puts the origin
// between two cells.
TEST_F(LLKManagerTest, GetPointCentresCellsOnTheBoardOrigin) {
  Build({.initObj = false});
  struct Case {
    int columns, rows, i, j;
    platform::Vec3 point;
  };
  const Case cases[] = {{9, 10, 0, 0, {-160, 180, 0}}, {9, 10, 8, 9, {160, -180, 0}},
                        {9, 10, 4, 5, {0, -20, 0}},    {9, 10, 1, 1, {-120, 140, 0}},
                        {8, 11, 0, 0, {-140, 200, 0}}, {8, 11, 7, 10, {140, -200, 0}},
                        {8, 11, 3, 5, {-20, 0, 0}}};
  for (const Case& c : cases) {
    // Setting the statics is enough to switch grids, because GetPoint reads them on each call and
    // needs no dealt board.
    LLKManager::mMaxXNum = c.columns;
    LLKManager::mMaxYNum = c.rows;
    EXPECT_EQ(mBoard->GetPoint(c.i, c.j), c.point)
        << c.columns << "x" << c.rows << " cell " << c.i << "," << c.j;
    EXPECT_EQ(mBoard->GetPoint(c.i + 1, c.j).x - c.point.x, 40.0f);
    EXPECT_EQ(c.point.y - mBoard->GetPoint(c.i, c.j + 1).y, 40.0f);
  }
}

// The outermost ring of cells stays free of tiles so that links can run around the edge. In 9 x
// 10, columns 1 to 7 and rows 1 to 8 are legal.
TEST_F(LLKManagerTest, IsLegalOnlyInsideTheBorderRing) {
  Build({.initObj = false});
  for (const auto& [columns, rows] : {std::pair{9, 10}, std::pair{8, 11}}) {
    LLKManager::mMaxXNum = columns;
    LLKManager::mMaxYNum = rows;
    // Starts at -1 and ends at the size itself, so cells one step off the grid are asked about too
    // and must give false instead of failing.
    for (int i = -1; i <= columns; ++i) {
      for (int j = -1; j <= rows; ++j) {
        const bool inside = i >= 1 && j >= 1 && i <= columns - 2 && j <= rows - 2;
        EXPECT_EQ(mBoard->IsLegal(i, j), inside) << i << "," << j;
      }
    }
  }
}

namespace {

// The counts of the 18 kinds must fill the playable area exactly: 10 * 4 + 8 * 2 = 56 for 9 x 10,
// and 9 * 4 + 9 * 2 = 54 for 8 x 11.
struct DealCase {
  const char* name;
  int width;
  int height;
  int columns;
  int rows;
  // Kinds 1 … fourTimes occur four times, the rest twice.
  int fourTimes;
};

void PrintTo(const DealCase& c, std::ostream* os) {
  *os << c.name;
}

class LLKManagerDeal : public BoardFixture, public ::testing::WithParamInterface<DealCase> {};

}  // namespace

TEST_P(LLKManagerDeal, FillsThePlayableAreaWithPairsInColumnMajorOrder) {
  const DealCase& c = GetParam();
  Build({.screenWidth = c.width, .screenHeight = c.height});
  // Asserted and not merely expected: the loops below index the grid and the tiles, which needs a
  // finished deal.
  ASSERT_TRUE(mBoard->kIsLoadOver);
  ASSERT_EQ(mBoard->mState.size(), std::size_t(c.columns));
  // operator[] creates a missing kind with count 0, so a kind that was never dealt fails the
  // comparison below with a plain number.
  std::map<int, int> counts;
  for (int i = 0; i < c.columns; ++i) {
    ASSERT_EQ(mBoard->mState[i].size(), std::size_t(c.rows));
    for (int j = 0; j < c.rows; ++j) {
      const int v = mBoard->mState[i][j];
      if (mBoard->IsLegal(i, j)) {
        EXPECT_GE(v, 1);
        EXPECT_LE(v, 18);
        ++counts[v];
      } else {
        EXPECT_EQ(v, 0) << "border cell " << i << "," << j;
      }
    }
  }
  for (int kind = 1; kind <= 18; ++kind)
    EXPECT_EQ(counts[kind], kind <= c.fourTimes ? 4 : 2) << "kind " << kind;

  const std::vector<LLK*> tiles = Tiles();
  ASSERT_EQ(tiles.size(), std::size_t((c.columns - 2) * (c.rows - 2)));
  for (std::size_t k = 0; k < tiles.size(); ++k) {
    LLK* t = tiles[k];
    ASSERT_NE(t, nullptr);
    // Compares neighbours in the list: the column rises, or it stays the same and the row rises.
    // The comparison is strict, so two tiles on one cell fail as well.
    if (k > 0) {
      const LLK* prev = tiles[k - 1];
      EXPECT_TRUE(prev->mX < t->mX || (prev->mX == t->mX && prev->mY < t->mY)) << "tile " << k;
    }
    // The kind is stored in the tile and in the grid, and the two must agree after a deal. Links
    // are judged by the grid, while the fruit shown is compared with the tile.
    EXPECT_EQ(t->mState, mBoard->mState[t->mX][t->mY]);
    EXPECT_EQ(t->Object().Parent(), mBoardObject.Get());
    EXPECT_EQ(t->Object().LocalPosition(), mBoard->GetPoint(t->mX, t->mY));
    EXPECT_EQ(t->Object().LocalScale(), GameDefine::kScaleOne);
    const platform::Image* fruit = t->Object().GetComponentAt<platform::Image>("Fruit");
    ASSERT_NE(fruit, nullptr);
    ASSERT_NE(fruit->mSprite, nullptr);
    EXPECT_EQ(fruit->mSprite->path, FruitPath(t->mState));
  }
  // front() on an empty log would be invalid, but GoogleTest evaluates the streamed message only
  // when the check fails, and then there is at least one line.
  EXPECT_EQ(platform::Log::Recent().size(), 0u) << platform::Log::Recent().front().text;
}

INSTANTIATE_TEST_SUITE_P(Grids, LLKManagerDeal,
                         ::testing::Values(DealCase{"NineByTen", 768, 1024, 9, 10, 10},
                                           DealCase{"EightByEleven", 1080, 1920, 8, 11, 9}),
                         [](const ::testing::TestParamInfo<DealCase>& info) {
                           return std::string(info.param.name);
                         });

// The order of the children matters to callers that pick a ring by its index: 56 tiles first, then
// the rings as children 56, 57 and 58.
TEST_F(LLKManagerTest, RingsAndPropsFollowTheTiles) {
  Build();
  const auto& children = mBoardObject->Children();
  ASSERT_EQ(children.size(), 56u + 3u);
  for (std::size_t k = 0; k < 56; ++k)
    EXPECT_EQ(children[k]->Name(), "LLK");
  // The first two rings share one image, and the third, the selection ring, has its own.
  const char* expectedFrames[] = {"NewLLKBox", "NewLLKBox", "LLKBox"};
  for (std::size_t k = 0; k < 3; ++k) {
    platform::SceneObject* ring = children[56 + k].get();
    EXPECT_EQ(ring->Name(), "LLKCircle");
    EXPECT_FALSE(ring->ActiveSelf());
    EXPECT_EQ(ring->LocalPosition(), (platform::Vec3{0, 0, 0}));
    const platform::Image* image = ring->GetComponent<platform::Image>();
    ASSERT_NE(image, nullptr);
    ASSERT_NE(image->mSprite, nullptr);
    EXPECT_EQ(image->mSprite->path, FramePath(expectedFrames[k], 1));
  }
  EXPECT_NE(mBoard->mLLKUIProp.Get(), nullptr);
  EXPECT_EQ(mBoardObject->GetComponent<LLKUIProp>(), mBoard->mLLKUIProp.Get());
  EXPECT_EQ(mBoard->mLLKUIProp->mTipTimeIndex, 0.0f);
}

// 5 x 5 leaves 3 * 3 = 9 playable cells, which cannot be split into pairs. The grid is still
// created at full size and filled with zeros, so later reads of it stay within range.
TEST_F(LLKManagerTest, OddPlayableCountDealsNothing) {
  // The size is replaced just before the deal; set any earlier, the choice made from the screen
  // shape would overwrite it.
  Build({.beforeInitObj = [] {
    LLKManager::mMaxXNum = 5;
    LLKManager::mMaxYNum = 5;
  }});
  EXPECT_EQ(platform::Log::Count("总数不应为奇数"), 1);
  EXPECT_TRUE(mBoard->mLLKList.empty());
  EXPECT_EQ(mBoard->mState, std::vector<std::vector<int>>(5, std::vector<int>(5, 0)));
  // The rest of the set-up still runs.
  EXPECT_EQ(ChildrenNamed("LLKCircle").size(), 3u);
  EXPECT_TRUE(mBoard->kIsLoadOver);
}

TEST_F(LLKManagerTest, NoFreeCellGivesUpAfterTenThousandDraws) {
  // Two columns have no playable cell, yet one pair is asked for before the count is checked.
  Build({.beforeInitObj = [] {
    LLKManager::mMaxXNum = 2;
    LLKManager::mMaxYNum = 6;
  }});
  // The message comes twice, matching the two tiles of the single pair. The search for a cell is
  // bounded, so a grid without room ends in a log line and not in an endless loop.
  EXPECT_EQ(platform::Log::Count("运算太久，自动退出..."), 2);
  EXPECT_TRUE(mBoard->mLLKList.empty());
  EXPECT_EQ(mBoard->mState, std::vector<std::vector<int>>(2, std::vector<int>(6, 0)));
}

// 3 x 4 leaves (3 - 2) * (4 - 2) = 2 playable cells, room for exactly one pair, so both cells must
// hold kind 1 wherever the draws fall.
TEST_F(LLKManagerTest, SmallEvenGridsDealEveryCell) {
  Build({.beforeInitObj = [] {
    LLKManager::mMaxXNum = 3;
    LLKManager::mMaxYNum = 4;
  }});
  EXPECT_EQ(platform::Log::Count("运算太久，自动退出..."), 0);
  ASSERT_EQ(mBoard->mLLKList.size(), 2u);
  EXPECT_EQ(mBoard->mState[1][1], 1);
  EXPECT_EQ(mBoard->mState[1][2], 1);
}

// Two ways of having no image are told apart: an unknown name is logged, while a known name whose
// image came as none gives null without being reported as unknown.
TEST_F(LLKManagerTest, GetSpriteMissesAreLoggedAndGiveNone) {
  Build({.missingFruit = {5}});
  ASSERT_NE(mBoard->GetSprite("GL_Num01_07"), nullptr);
  EXPECT_EQ(mBoard->GetSprite("GL_Num01_07")->path, FruitPath(7));
  // Checked before the unknown names are asked for, which shows that neither the successful
  // lookups nor the absent image of kind 5 wrote to the log.
  EXPECT_EQ(platform::Log::Recent().size(), 0u);
  EXPECT_EQ(mBoard->GetSprite("GL_Num01_19"), nullptr);
  EXPECT_EQ(mBoard->GetSprite("Apple"), nullptr);
  EXPECT_EQ(platform::Log::Count("没有发现这个图片: GL_Num01_19"), 1);
  EXPECT_EQ(platform::Log::Count("没有发现这个图片: Apple"), 1);
  // An image delivered as none still counts: the board is dealt and kind 5 shows no fruit.
  EXPECT_TRUE(mBoard->kIsLoadOver);
  EXPECT_EQ(mBoard->GetSprite("GL_Num01_05"), nullptr);
  int kindFive = 0;
  for (LLK* t : Tiles()) {
    if (t->mState != 5)
      continue;
    ++kindFive;
    EXPECT_EQ(t->Object().GetComponentAt<platform::Image>("Fruit")->mSprite, nullptr);
  }
  // Kind 5 is one of the first ten kinds, which occur four times on the 9 x 10 board. The count
  // also proves that the loop above did check some tiles.
  EXPECT_EQ(kindFive, 4);
}

TEST_F(LLKManagerTest, FruitImagesArriveOnceSoTheBoardIsDealtOnce) {
  Build();
  platform::Log::ClearRecent();
  // Asks for the images a second time. Without the guard, another 56 tiles would be laid over the
  // first ones; the refusal is logged once and not once for each image.
  mBoard->InitFruitSprite();
  EXPECT_EQ(mBoard->mLLKList.size(), 56u);
  EXPECT_EQ(ChildrenNamed("LLK").size(), 56u);
  EXPECT_EQ(platform::Log::Count(
                "LLKManager: the fruit image GL_Num01_01 arrived twice; the board is not dealt again."),
            1);
}

// The two lines overlap in time, so the test also shows that a second DrawLine does not replace
// the first.
TEST_F(LLKManagerTest, DrawLineShowsASegmentForFourTenthsOfASecond) {
  Build();
  mBoard->DrawLine(1, 1, 3, 1);
  mBoard->DrawLine(2, 2, 2, 3);
  const std::vector<platform::SceneObject*> lines = ChildrenNamed("LLKLine");
  const std::vector<platform::SceneObject*> points = ChildrenNamed("LLKLinePoint");
  ASSERT_EQ(lines.size(), 2u);
  ASSERT_EQ(points.size(), 4u);
  // Horizontal, two cells long: turned a quarter about z, y scale 80 / 20.
  EXPECT_EQ(lines[0]->LocalPosition(), mBoard->GetPoint(2, 1));
  EXPECT_EQ(lines[0]->LocalScale(), (platform::Vec3{0.85f, 4, 1}));
  EXPECT_NEAR(lines[0]->LocalEuler().z, 90, 1e-3);
  // Vertical, one cell: not turned.
  EXPECT_EQ(lines[1]->LocalScale(), (platform::Vec3{0.85f, 2, 1}));
  EXPECT_EQ(lines[1]->LocalRotation(), platform::Quat::Identity());
  const platform::Vec3 a = mBoard->GetPoint(2, 2);
  const platform::Vec3 b = mBoard->GetPoint(2, 3);
  EXPECT_EQ(lines[1]->LocalPosition(), (platform::Vec3{a.x, (a.y + b.y) * 0.5f, 0}));
  EXPECT_EQ(points[0]->LocalPosition(), mBoard->GetPoint(1, 1));
  EXPECT_EQ(points[1]->LocalPosition(), mBoard->GetPoint(3, 1));
  EXPECT_EQ(points[2]->LocalPosition(), a);
  EXPECT_EQ(points[3]->LocalPosition(), b);
  // 23 frames of a sixtieth of a second make 0.383 s, and two more make 0.417 s, just past the 0.4
  // s.
  Frames(23);
  EXPECT_EQ(ChildrenNamed("LLKLine").size(), 2u) << "still shown after 0.383 s";
  Frames(2);
  EXPECT_EQ(ChildrenNamed("LLKLine").size(), 0u);
  EXPECT_EQ(ChildrenNamed("LLKLinePoint").size(), 0u);
}

TEST_F(LLKManagerTest, IsClearDrawsThePathOnThePlaySceneBoard) {
  Build();
  std::vector<LLK*> tiles = Tiles();
  // Keep two tiles of one kind at (1,1) and (3,3) on an otherwise empty grid.
  LLK* first = nullptr;
  LLK* second = nullptr;
  for (LLK* t : tiles) {
    if (t->mX == 1 && t->mY == 1)
      first = t;
    if (t->mX == 3 && t->mY == 3)
      second = t;
  }
  ASSERT_TRUE(first && second);
  // Only the grid is emptied; the other tiles stay in the list and in the scene. That is enough,
  // because IsClear looks for free cells in the grid and not among the tile objects.
  for (auto& column : mBoard->mState)
    std::fill(column.begin(), column.end(), 0);
  mBoard->mState[1][1] = mBoard->mState[3][3] = 4;
  // With drawing off, the answer is the same but no line may appear, so a search for possible
  // links leaves no trace on screen.
  EXPECT_TRUE(mBoard->IsClear(*first, *second, false));
  EXPECT_EQ(ChildrenNamed("LLKLine").size(), 0u);
  EXPECT_TRUE(mBoard->IsClear(*first, *second, true));
  const std::vector<platform::SceneObject*> lines = ChildrenNamed("LLKLine");
  ASSERT_EQ(lines.size(), 2u);
  // Corner A (1,3): down the first tile's column, then along row 3.
  EXPECT_EQ(lines[0]->LocalPosition(), mBoard->GetPoint(1, 2));
  EXPECT_EQ(lines[1]->LocalPosition(), mBoard->GetPoint(2, 3));
  // Changes the kind in the grid alone, not in the tile, and the link is refused. The two lines
  // counted afterwards are those of the earlier call, as no frame has passed to remove them.
  mBoard->mState[3][3] = 5;
  EXPECT_FALSE(mBoard->IsClear(*first, *second, true));
  EXPECT_EQ(ChildrenNamed("LLKLine").size(), 2u);
}

namespace {

// Kinds for a full 9 x 10 board with no linkable pair: a checkerboard of two kinds inside (equal tiles
// only touch diagonally) and distinct kinds on the playable area's outer ring.
int DeadKind(int i, int j) {
  // 1, 7 and 1, 8 are the first and last playable columns and rows of the 9 x 10 grid. Ring kinds
  // run from 111 to 178 and do not repeat, since j stays below 10; inside, an even i + j gives 1
  // and an odd one gives 2.
  const bool ring = i == 1 || j == 1 || i == 7 || j == 8;
  return ring ? 100 + i * 10 + j : 1 + (i + j) % 2;
}

}  // namespace

TEST_F(LLKManagerTest, IsDeadLLKScansEveryPairOfTiles) {
  Build();
  for (LLK* t : Tiles()) {
    // The tile and its grid cell are changed together, because a mismatch between them would make
    // the result depend on which one the scan reads.
    t->mState = DeadKind(t->mX, t->mY);
    mBoard->mState[t->mX][t->mY] = t->mState;
  }
  EXPECT_TRUE(mBoard->IsDeadLLK());
  // Two ring tiles of one kind on the same edge link over the border row.
  LLK* a = Tiles()[0];
  LLK* b = nullptr;
  for (LLK* t : Tiles()) {
    if (t->mX == 5 && t->mY == 1)
      b = t;
  }
  ASSERT_EQ((std::pair{a->mX, a->mY}), (std::pair{1, 1}));
  ASSERT_NE(b, nullptr);
  b->mState = a->mState;
  mBoard->mState[5][1] = a->mState;
  EXPECT_FALSE(mBoard->IsDeadLLK());
  // An empty board is not dead.
  mBoard->mLLKList.clear();
  // The grid still holds all its kinds here, so the answer shows that the scan goes by the list of
  // tiles.
  EXPECT_FALSE(mBoard->IsDeadLLK());
}

// 4 x 4 leaves four playable cells, listed as (1, 1), (1, 2), (2, 1), (2, 2), which is why index 2
// is the tile at (2, 1).
TEST_F(LLKManagerTest, TestDumpsCountMismatchesAndCells) {
  Build({.beforeInitObj = [] {
    LLKManager::mMaxXNum = 4;
    LLKManager::mMaxYNum = 4;
  }});
  ASSERT_EQ(mBoard->mLLKList.size(), 4u);
  LLK* off = Tiles()[2];
  ASSERT_EQ((std::pair{off->mX, off->mY}), (std::pair{2, 1}));
  off->mState = 9;
  platform::Log::ClearRecent();
  mBoard->Test();
  std::vector<std::string> lines;
  for (const platform::LogLine& line : platform::Log::Recent())
    lines.push_back(line.text);
  // The test does not control which kind lands where, so the expected text is built from the grid.
  // The dump gives the tile count, then a line for each tile that differs from its cell (column,
  // row, tile's kind, cell's kind), then the playable cells column by column.
  const int cell = mBoard->mState[2][1];
  EXPECT_EQ(lines,
            (std::vector<std::string>{
                "4", "2  1  9   " + std::to_string(cell), "1  1   " + std::to_string(mBoard->mState[1][1]),
                "1  2   " + std::to_string(mBoard->mState[1][2]), "2  1   " + std::to_string(cell),
                "2  2   " + std::to_string(mBoard->mState[2][2])}));
}

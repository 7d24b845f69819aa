#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "game/board/LLKManager.h"
#include "game/board/LLKRule.h"
#include "platform/core/Log.h"

namespace {

using Cell = std::pair<int, int>;
using Path = std::vector<Cell>;

struct Tile {
  int x;
  int y;
  int kind;
};

// A grid of the given size holding only the named tiles, with the board's static size set to match.
std::vector<std::vector<int>> Grid(int columns, int rows, const std::vector<Tile>& tiles) {
  LLKManager::mMaxXNum = columns;
  LLKManager::mMaxYNum = rows;
  std::vector<std::vector<int>> grid(columns, std::vector<int>(rows, 0));
  for (const Tile& t : tiles)
    grid[t.x][t.y] = t.kind;
  return grid;
}

// Runs the rule with drawing on and returns the drawn path: the first segment's start, then every
// segment's end. Empty when nothing links.
Path DrawnPath(int i, int j, int m, int n, const std::vector<std::vector<int>>& grid) {
  std::vector<std::vector<int>> segments;
  LLKRule::kDrawLineObserver = [&](int a, int b, int c, int d) { segments.push_back({a, b, c, d}); };
  const bool linked = LLKRule::isClear(i, j, m, n, grid, true);
  LLKRule::kDrawLineObserver = nullptr;
  Path path;
  if (!segments.empty())
    path.push_back({segments[0][0], segments[0][1]});
  for (std::size_t k = 0; k < segments.size(); ++k) {
    // Segments join end to start and none has zero length.
    if (k > 0) {
      EXPECT_EQ((Cell{segments[k][0], segments[k][1]}), path.back());
    }
    EXPECT_NE((Cell{segments[k][0], segments[k][1]}), (Cell{segments[k][2], segments[k][3]}));
    path.push_back({segments[k][2], segments[k][3]});
  }
  EXPECT_EQ(linked, !path.empty());
  return path;
}

std::string Show(const Path& path) {
  if (path.empty())
    return "none";
  std::string text;
  for (const Cell& c : path) {
    text += '(';
    text += std::to_string(c.first);
    text += ',';
    text += std::to_string(c.second);
    text += ')';
  }
  return text;
}

struct LinkCase {
  const char* name;
  int columns;
  int rows;
  std::vector<Tile> tiles;
  Cell first;
  Cell second;
  Path expected;
};

void PrintTo(const LinkCase& c, std::ostream* os) {
  *os << c.name;
}

class LinkRule : public ::testing::TestWithParam<LinkCase> {
 protected:
  void SetUp() override {
    platform::Log::SetConsole(false);
    platform::Log::ClearRecent();
  }
  void TearDown() override { LLKRule::kDrawLineObserver = nullptr; }
};

// The two tiles to link have kind 1, every other tile another kind.
const LinkCase kLinkCases[] = {
    {"CornerAInFirstTilesColumn", 9, 10, {{1, 1, 1}, {3, 3, 1}}, {1, 1}, {3, 3}, {{1, 1}, {1, 3}, {3, 3}}},
    {"CornerBWhenCornerAIsTaken",
     9,
     10,
     {{1, 1, 1}, {3, 3, 1}, {1, 3, 2}},
     {1, 1},
     {3, 3},
     {{1, 1}, {3, 1}, {3, 3}}},
    {"SwappedOrderTurnsInTheOtherColumn",
     9,
     10,
     {{1, 1, 1}, {3, 3, 1}},
     {3, 3},
     {1, 1},
     {{3, 3}, {3, 1}, {1, 1}}},
    {"HorizontalNeighbours", 9, 10, {{4, 4, 1}, {5, 4, 1}}, {4, 4}, {5, 4}, {{4, 4}, {5, 4}}},
    {"VerticalNeighbours", 9, 10, {{4, 4, 1}, {4, 5, 1}}, {4, 5}, {4, 4}, {{4, 5}, {4, 4}}},
    {"NeighboursOnAFullBoardStillLink", 9, 10, {}, {3, 3}, {4, 3}, {{3, 3}, {4, 3}}},
    {"StraightAcrossEmptyCells", 9, 10, {{2, 4, 1}, {6, 4, 1}}, {2, 4}, {6, 4}, {{2, 4}, {6, 4}}},
    {"RowBelowTheBlockerIsTriedFirst",
     9,
     10,
     {{2, 4, 1}, {6, 4, 1}, {4, 4, 2}},
     {2, 4},
     {6, 4},
     {{2, 4}, {2, 5}, {6, 5}, {6, 4}}},
    {"MiddleColumnWhenBothCornersAreTaken",
     9,
     10,
     {{2, 2, 1}, {6, 7, 1}, {2, 7, 2}, {6, 2, 3}},
     {2, 2},
     {6, 7},
     {{2, 2}, {4, 2}, {4, 7}, {6, 7}}},
    {"SwappedThreeSegmentsKeepTheTurningColumn",
     9,
     10,
     {{2, 2, 1}, {6, 7, 1}, {2, 7, 2}, {6, 2, 3}},
     {6, 7},
     {2, 2},
     {{6, 7}, {4, 7}, {4, 2}, {2, 2}}},
    {"BorderRowZeroIsFoundLast",
     9,
     10,
     {{2, 1, 1}, {5, 1, 1}, {3, 1, 2}, {2, 2, 3}, {5, 2, 4}},
     {2, 1},
     {5, 1},
     {{2, 1}, {2, 0}, {5, 0}, {5, 1}}},
    {"BorderColumnDetour",
     9,
     10,
     {{1, 2, 1}, {1, 6, 1}, {1, 4, 2}, {2, 2, 3}, {2, 6, 4}},
     {1, 2},
     {1, 6},
     {{1, 2}, {0, 2}, {0, 6}, {1, 6}}},
    {"DifferentKindsNeverLink", 9, 10, {{4, 4, 1}, {5, 4, 2}}, {4, 4}, {5, 4}, {}},
    {"TileNeverLinksWithItself", 9, 10, {{4, 4, 1}}, {4, 4}, {4, 4}, {}},
    {"CornerAOnTheTallGrid", 8, 11, {{1, 1, 1}, {6, 9, 1}}, {1, 1}, {6, 9}, {{1, 1}, {1, 9}, {6, 9}}},
};

}  // namespace

TEST_P(LinkRule, DrawsTheFirstPathInTrialOrder) {
  const LinkCase& c = GetParam();
  std::vector<Tile> tiles = c.tiles;
  std::vector<std::vector<int>> grid;
  if (tiles.empty()) {
    // A full playable area of distinct kinds but for the two tiles to link.
    grid = Grid(c.columns, c.rows, {});
    int kind = 2;
    for (int i = 1; i < c.columns - 1; ++i) {
      for (int j = 1; j < c.rows - 1; ++j)
        grid[i][j] = kind++;
    }
    grid[c.first.first][c.first.second] = 1;
    grid[c.second.first][c.second.second] = 1;
  } else {
    grid = Grid(c.columns, c.rows, tiles);
  }
  EXPECT_EQ(Show(DrawnPath(c.first.first, c.first.second, c.second.first, c.second.second, grid)),
            Show(c.expected));
  // Without drawing the answer is the same and nothing is drawn.
  int drawn = 0;
  LLKRule::kDrawLineObserver = [&](int, int, int, int) { ++drawn; };
  EXPECT_EQ(LLKRule::isClear(c.first.first, c.first.second, c.second.first, c.second.second, grid, false),
            !c.expected.empty());
  EXPECT_EQ(drawn, 0);
}

INSTANTIATE_TEST_SUITE_P(Examples, LinkRule, ::testing::ValuesIn(kLinkCases),
                         [](const ::testing::TestParamInfo<LinkCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(LinkRule, FullBoardOppositeCornersDoNotLink) {
  for (const auto& [columns, rows] : {std::pair{9, 10}, std::pair{8, 11}}) {
    std::vector<std::vector<int>> grid = Grid(columns, rows, {});
    int kind = 2;
    for (int i = 1; i < columns - 1; ++i) {
      for (int j = 1; j < rows - 1; ++j)
        grid[i][j] = kind++;
    }
    grid[1][1] = 1;
    grid[columns - 2][rows - 2] = 1;
    EXPECT_EQ(Show(DrawnPath(1, 1, columns - 2, rows - 2, grid)), "none") << columns << "x" << rows;
    // The other two corners of the playable area, on one edge row, go over the border.
    grid[columns - 2][rows - 2] = 99;
    grid[columns - 2][1] = 1;
    EXPECT_EQ(Show(DrawnPath(1, 1, columns - 2, 1, grid)),
              Show({{1, 1}, {1, 0}, {columns - 2, 0}, {columns - 2, 1}}));
  }
}

TEST_F(LinkRule, PhaseOneBeforePhaseTwo) {
  // Both a vertical middle segment (column 4) and a horizontal one (row 5) would do.
  const auto grid = Grid(9, 10, {{2, 2, 1}, {6, 7, 1}, {2, 7, 2}, {6, 2, 3}});
  const Path path = DrawnPath(2, 2, 6, 7, grid);
  ASSERT_EQ(path.size(), 4u);
  EXPECT_EQ(path[1].first, path[2].first) << Show(path);
}

struct OrderCase {
  const char* name;
  int columns;
  int rows;
  // Two tiles of kind 1 on one line with a blocker between them; every turning line is open at first.
  Tile a;
  Tile b;
  Tile blocker;
  bool turnInColumns;
  // The turning lines in the order they win as each winner is blocked in turn.
  std::vector<int> order;
};

void PrintTo(const OrderCase& c, std::ostream* os) {
  *os << c.name;
}

class LinkRuleOrder : public ::testing::TestWithParam<OrderCase> {
 protected:
  void SetUp() override { platform::Log::SetConsole(false); }
  void TearDown() override { LLKRule::kDrawLineObserver = nullptr; }
};

TEST_P(LinkRuleOrder, TriesTurningLinesFromTheMiddleOutLowerSideFirst) {
  const OrderCase& c = GetParam();
  auto grid = Grid(c.columns, c.rows, {c.a, c.b, c.blocker});
  std::vector<int> winners;
  for (std::size_t guard = 0; guard < 20; ++guard) {
    const Path path = DrawnPath(c.a.x, c.a.y, c.b.x, c.b.y, grid);
    if (path.empty())
      break;
    ASSERT_EQ(path.size(), 4u) << Show(path);
    const int line = c.turnInColumns ? path[1].first : path[1].second;
    winners.push_back(line);
    // Block the winning line where it crosses the blocker's line, away from both tiles.
    if (c.turnInColumns) {
      grid[line][c.blocker.y] = 2;
    } else {
      grid[c.blocker.x][line] = 2;
    }
  }
  EXPECT_EQ(winners, c.order);
}

// The orders of the candidate table (8 and 9 columns, 10 and 11 rows) without the tiles' own line.
INSTANTIATE_TEST_SUITE_P(
    Grids, LinkRuleOrder,
    ::testing::Values(
        OrderCase{"NineColumns", 9, 10, {2, 2, 1}, {2, 6, 1}, {2, 4, 2}, true, {4, 3, 5, 6, 1, 7, 0, 8}},
        OrderCase{"EightColumns", 8, 11, {5, 2, 1}, {5, 8, 1}, {5, 5, 2}, true, {4, 3, 2, 6, 1, 7, 0}},
        OrderCase{"TenRows", 9, 10, {2, 3, 1}, {6, 3, 1}, {4, 3, 2}, false, {5, 4, 6, 7, 2, 8, 1, 9, 0}},
        OrderCase{
            "ElevenRows", 8, 11, {1, 6, 1}, {6, 6, 1}, {3, 6, 2}, false, {5, 4, 3, 7, 2, 8, 1, 9, 0, 10}}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

TEST_F(LinkRule, CellsOffTheGridAreRefusedAndLogged) {
  const auto grid = Grid(9, 10, {{1, 1, 1}});
  EXPECT_FALSE(LLKRule::isClear(1, 1, 9, 1, grid, false));
  EXPECT_FALSE(LLKRule::isClear(-1, 1, 1, 1, grid, false));
  EXPECT_EQ(platform::Log::Count("LLKRule: the cells (1, 1) and (9, 1) are not on the grid."), 1);
  // A grid smaller than the board's static size is refused rather than read past its end.
  LLKManager::mMaxXNum = 12;
  EXPECT_FALSE(LLKRule::isClear(1, 1, 2, 1, grid, false));
}

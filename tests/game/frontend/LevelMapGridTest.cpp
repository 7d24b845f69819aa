/*
 * Checks the layout arithmetic of a scrolling level list: columns and rows, scroll offsets,
 * visible rows and arrow steps. A grid is built from canvas width, window height and level count
 * alone, so no engine is started. Levels count from 1, rows and columns from 0.
 */
#include "game/frontend/LevelMapGrid.h"

#include <gtest/gtest.h>

namespace {

TEST(LevelMapGrid, RowsHoldFiveLevelsOnTheNarrowestPhoneAndUpToEightOnATablet) {
  const struct {
    const char* screen;
    float canvasWidth;
    int columns;
    int rows;
  } cases[] = {
      {"1080 x 2400", 270, 5, 200}, {"540 x 960", 337.5f, 6, 167},   {"1080 x 1920", 337.5f, 6, 167},
      {"1536 x 2048", 450, 8, 125}, {"wider than any", 900, 8, 125},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screen);
    // Rows are the 1000 levels divided by the columns, rounded up: 6 columns give 166.67, so 167
    // rows, the last one partly filled.
    const LevelMapGrid grid(c.canvasWidth, 400, 1000);
    EXPECT_EQ(grid.Columns(), c.columns);
    EXPECT_EQ(grid.Rows(), c.rows);
    // The outer cells' centres leave room for half a cell inside the canvas.
    const float outer = grid.ColumnCentre(grid.Columns() - 1) + 23;
    EXPECT_LE(outer, c.canvasWidth / 2);
    EXPECT_FLOAT_EQ(grid.ColumnCentre(0), -grid.ColumnCentre(grid.Columns() - 1));
  }
}

TEST(LevelMapGrid, TheListScrollsUntilItsLastRowMeetsTheWindowsBottom) {
  const LevelMapGrid grid(270, 400, 1000);
  const float length = 2 * LevelMapGrid::kPadding + 200 * LevelMapGrid::kRowPitch;
  EXPECT_FLOAT_EQ(grid.ScrollRange(), length - 400);
  EXPECT_FLOAT_EQ(LevelMapGrid(270, 400, 12).ScrollRange(), 0) << "a list shorter than the window";
  // Centred on a level in the middle, clamped at the ends.
  EXPECT_FLOAT_EQ(grid.CentredOn(501), grid.RowCentre(100) - 200);
  EXPECT_FLOAT_EQ(grid.CentredOn(1), 0);
  EXPECT_FLOAT_EQ(grid.CentredOn(1000), grid.ScrollRange());
  // The rows a scrolled window touches.
  EXPECT_EQ(grid.FirstVisibleRow(0), 0);
  EXPECT_EQ(grid.LastVisibleRow(0), 6);
  // Two and a half rows are scrolled away, so row 2 is cut by the window's top edge and still
  // counts as visible.
  EXPECT_EQ(grid.FirstVisibleRow(LevelMapGrid::kPadding + 2.5f * LevelMapGrid::kRowPitch), 2);
  EXPECT_EQ(grid.LastVisibleRow(grid.ScrollRange()), 199);
}

TEST(LevelMapGrid, ArrowsStepToTheNeighbourAndLeaveAtTheFirstAndLastRows) {
  using Step = LevelMapGrid::Step;
  // Six columns put 997 to 1000 in the last row. Down from 996 would be 1002, which doesn't exist,
  // so it stops at 1000; down from 997 gives 0, the result for leaving the grid.
  const LevelMapGrid six(337.5f, 400, 1000);
  const struct {
    int from;
    Step step;
    int to;
  } cases[] = {
      {8, Step::kUp, 2},       {8, Step::kDown, 14},  {8, Step::kLeft, 7},     {8, Step::kRight, 9},
      {6, Step::kRight, 7},    {7, Step::kLeft, 6},   {3, Step::kUp, 0},       {1, Step::kLeft, 0},
      {1000, Step::kRight, 0}, {997, Step::kDown, 0}, {993, Step::kDown, 999}, {996, Step::kDown, 1000},
  };
  for (const auto& c : cases)
    EXPECT_EQ(six.Next(c.from, c.step), c.to) << c.from << " step " << static_cast<int>(c.step);
}

}  // namespace

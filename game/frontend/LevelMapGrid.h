#pragma once

// The level map's grid: how many levels fit in a row at a canvas width, where each row lies in the scrolled
// list, how far the list scrolls, and where the key focus goes from a level. Canvas units throughout; the
// list starts at its top edge (offset 0) and runs downwards.
class LevelMapGrid {
 public:
  // The grid for a canvas this wide with a window this high, for levels 1 … pLevelCount.
  LevelMapGrid(float pCanvasWidth, float pWindowHeight, int pLevelCount);

  int Columns() const { return mColumns; }
  int Rows() const { return mRows; }
  int LevelCount() const { return mLevelCount; }
  // Distance between the centres of neighbouring cells.
  float ColumnPitch() const { return mColumnPitch; }
  static constexpr float kRowPitch = 58;
  // Room above the first row and below the last; none, so that the rows' ground covers the whole window.
  static constexpr float kPadding = 0;
  float WindowHeight() const { return mWindowHeight; }

  // The row (from 0) and column (from 0) of a level.
  int RowOf(int pLevel) const { return (pLevel - 1) / mColumns; }
  int ColumnOf(int pLevel) const { return (pLevel - 1) % mColumns; }
  // The first level of a row.
  int FirstLevelOf(int pRow) const { return pRow * mColumns + 1; }
  // A row's centre, measured down from the list's top edge.
  float RowCentre(int pRow) const { return kPadding + kRowPitch * (static_cast<float>(pRow) + 0.5f); }
  // A column's centre, from the canvas's centre line.
  float ColumnCentre(int pColumn) const;
  // The largest scroll offset: the last row's bottom edge at the window's bottom.
  float ScrollRange() const;
  // The offset that puts a level's row in the middle of the window, inside the scroll range.
  float CentredOn(int pLevel) const;
  // The rows a window scrolled by pOffset shows, whole or in part: [first, last].
  int FirstVisibleRow(float pOffset) const;
  int LastVisibleRow(float pOffset) const;

  // Where an arrow takes the focus from a level: the neighbour in that direction, or 0 when it leaves
  // the grid (up from the first row, down from the last). Left and right run on across rows.
  enum class Step { kUp, kDown, kLeft, kRight };
  int Next(int pLevel, Step pStep) const;

 private:
  int mLevelCount;
  float mWindowHeight;
  int mColumns;
  int mRows;
  float mColumnPitch;
};

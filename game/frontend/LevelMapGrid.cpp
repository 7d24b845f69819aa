#include "game/frontend/LevelMapGrid.h"

#include <algorithm>
#include <cmath>

namespace {

// A cell wants this much room across; the narrowest phone gets five levels a row, a tablet up to eight.
constexpr float kCellRoom = 52;
constexpr float kSideMargin = 10;
constexpr int kFewestColumns = 5;
constexpr int kMostColumns = 8;
// Wider than this the cells stop spreading out.
constexpr float kWidestPitch = 56;

}  // namespace

LevelMapGrid::LevelMapGrid(float pCanvasWidth, float pWindowHeight, int pLevelCount)
    : mLevelCount(std::max(pLevelCount, 1)), mWindowHeight(std::max(pWindowHeight, 0.0f)) {
  const float usable = std::max(pCanvasWidth - 2 * kSideMargin, 0.0f);
  mColumns = std::clamp(static_cast<int>(usable / kCellRoom), kFewestColumns, kMostColumns);
  mRows = (mLevelCount + mColumns - 1) / mColumns;
  mColumnPitch = std::min(usable / static_cast<float>(mColumns), kWidestPitch);
}

float LevelMapGrid::ColumnCentre(int pColumn) const {
  return (static_cast<float>(pColumn) - static_cast<float>(mColumns - 1) / 2) * mColumnPitch;
}

float LevelMapGrid::ScrollRange() const {
  const float length = 2 * kPadding + kRowPitch * static_cast<float>(mRows);
  return std::max(length - mWindowHeight, 0.0f);
}

float LevelMapGrid::CentredOn(int pLevel) const {
  const float offset = RowCentre(RowOf(std::clamp(pLevel, 1, mLevelCount))) - mWindowHeight / 2;
  return std::clamp(offset, 0.0f, ScrollRange());
}

int LevelMapGrid::FirstVisibleRow(float pOffset) const {
  const int row = static_cast<int>(std::floor((pOffset - kPadding) / kRowPitch));
  return std::clamp(row, 0, mRows - 1);
}

int LevelMapGrid::LastVisibleRow(float pOffset) const {
  const int row = static_cast<int>(std::ceil((pOffset + mWindowHeight - kPadding) / kRowPitch)) - 1;
  return std::clamp(row, 0, mRows - 1);
}

int LevelMapGrid::Next(int pLevel, Step pStep) const {
  int next = pLevel;
  switch (pStep) {
    case Step::kUp:
      next = pLevel - mColumns;
      break;
    case Step::kDown:
      next = pLevel + mColumns;
      // Down from the row above a short last row lands on the last level.
      if (next > mLevelCount && RowOf(pLevel) < mRows - 1)
        next = mLevelCount;
      break;
    case Step::kLeft:
      next = pLevel - 1;
      break;
    case Step::kRight:
      next = pLevel + 1;
      break;
  }
  return next >= 1 && next <= mLevelCount ? next : 0;
}

/*
 * Decides whether two grid cells link by trying a straight path, then one with a single corner,
 * then one with two, and stops at the first that fits. The helpers index the grid without bounds
 * checks, so they rely on isClear having passed FitsGrid first. Corner cells are tested apart from
 * the spans, because isXClear and isYClear leave out both ends. Segments are drawn only after a
 * whole path has been found, so a failed trial draws nothing.
 */
#include "game/board/LLKRule.h"

#include <algorithm>
#include <string>

#include "game/board/LLKManager.h"
#include "game/scene/GameLayer.h"
#include "platform/core/Log.h"

std::function<void(int, int, int, int)> LLKRule::kDrawLineObserver;

namespace {

// Turning lines nearest the grid's middle first, lower side first, the border lines last:
// mid, mid, mid - 1, mid + 1, ... The repeated mid is harmless and kept for the same order of trial.
class CandidateOrder {
 public:
  // With 8 lines the middle is 4 and the order is 4, 4, 3, 5, 2, 6, 1, 7, 0.
  explicit CandidateOrder(int pSize)
      : mSize(pSize), mLow(static_cast<int>(static_cast<float>(pSize) * 0.5f)), mHigh(mLow) {}

  // The next candidate in 0 … size - 1, or false once both ends have been passed.
  bool Next(int& pCandidate) {
    while (!(mLow < 0 && mHigh >= mSize)) {
      int candidate;
      if (mOnLow) {
        candidate = mLow--;
      } else {
        candidate = mHigh++;
      }
      mOnLow = !mOnLow;
      if (candidate >= 0 && candidate < mSize) {
        pCandidate = candidate;
        return true;
      }
    }
    return false;
  }

 private:
  int mSize;
  int mLow;
  int mHigh;
  bool mOnLow = true;
};

// Every cell the search may touch must exist: the columns up to mMaxXNum, each with mMaxYNum rows.
bool FitsGrid(int i, int j, int m, int n, const std::vector<std::vector<int>>& pState) {
  const int columns = LLKManager::mMaxXNum;
  const int rows = LLKManager::mMaxYNum;
  // The static size sets the bounds: a larger pState passes, and its extra cells are not searched.
  if (columns <= 0 || rows <= 0 || static_cast<int>(pState.size()) < columns)
    return false;
  for (int c = 0; c < columns; ++c) {
    if (static_cast<int>(pState[c].size()) < rows)
      return false;
  }
  return i >= 0 && i < columns && m >= 0 && m < columns && j >= 0 && j < rows && n >= 0 && n < rows;
}

}  // namespace

bool LLKRule::isClear(int i, int j, int m, int n, const std::vector<std::vector<int>>& pState,
                      bool pDrawLine) {
  if (!FitsGrid(i, j, m, n, pState)) {
    platform::Log::Error("LLKRule: the cells (" + std::to_string(i) + ", " + std::to_string(j) + ") and (" +
                         std::to_string(m) + ", " + std::to_string(n) + ") are not on the grid.");
    return false;
  }
  if (pState[i][j] != pState[m][n])
    return false;
  // Without this test a cell would link with itself, since the span between equal ends is empty
  // and counts as clear.
  if (i == m && j == n)
    return false;
  if (oneLineClear(i, j, m, n, pState, pDrawLine))
    return true;
  if (twoLineClear(i, j, m, n, pState, pDrawLine))
    return true;
  return threeLineClear(i, j, m, n, pState, pDrawLine);
}

bool LLKRule::oneLineClear(int i, int j, int m, int n, const std::vector<std::vector<int>>& pState,
                           bool pDrawLine) {
  // Neighbouring tiles have no cell between them, so they link at once.
  if (i == m && isXClear(i, j, n, pState)) {
    if (pDrawLine)
      DrawLine(i, j, i, n);
    return true;
  }
  if (j == n) {
    if (isYClear(j, i, m, pState)) {
      if (pDrawLine)
        DrawLine(i, j, m, j);
      return true;
    }
    return false;
  }
  return false;
}

bool LLKRule::twoLineClear(int i, int j, int m, int n, const std::vector<std::vector<int>>& pState,
                           bool pDrawLine) {
  // For (1, 1) and (3, 4) this corner is (1, 4), with rows 2 and 3 of column 1 and column 2 of row
  // 4 empty as well. The corner tried second is (3, 1).
  if (pState[i][n] == 0 && isXClear(i, j, n, pState) && isYClear(n, i, m, pState)) {
    if (pDrawLine) {
      DrawLine(i, j, i, n);
      DrawLine(i, n, m, n);
    }
    return true;
  }
  if (pState[m][j] == 0 && isXClear(m, j, n, pState) && isYClear(j, i, m, pState)) {
    if (pDrawLine) {
      DrawLine(i, j, m, j);
      DrawLine(m, j, m, n);
    }
    return true;
  }
  return false;
}

// Columns are tried before rows and the first fit wins, so the path need not be the shortest. Two
// tiles of one row can link only through the second loop: a column outside the pair would need a
// way through the nearer tile, and one between them needs the straight path that has already
// failed.
bool LLKRule::threeLineClear(int i, int j, int m, int n, const std::vector<std::vector<int>>& pState,
                             bool pDrawLine) {
  CandidateOrder columns(LLKManager::mMaxXNum);
  int c = 0;
  while (columns.Next(c)) {
    // On either tile's own column a corner would fall on that tile's cell.
    if (c == m || c == i)
      continue;
    if (pState[c][n] == 0 && pState[c][j] == 0 && isYClear(n, c, m, pState) && isYClear(j, c, i, pState) &&
        isXClear(c, n, j, pState)) {
      if (pDrawLine) {
        DrawLine(i, j, c, j);
        DrawLine(c, j, c, n);
        DrawLine(c, n, m, n);
      }
      return true;
    }
  }
  CandidateOrder rows(LLKManager::mMaxYNum);
  int r = 0;
  while (rows.Next(r)) {
    if (r == n || r == j)
      continue;
    if (pState[i][r] == 0 && pState[m][r] == 0 && isYClear(r, i, m, pState) && isXClear(i, r, j, pState) &&
        isXClear(m, n, r, pState)) {
      if (pDrawLine) {
        DrawLine(i, j, i, r);
        DrawLine(i, r, m, r);
        DrawLine(m, r, m, n);
      }
      return true;
    }
  }
  return false;
}

bool LLKRule::isXClear(int x, int i, int j, const std::vector<std::vector<int>>& pState) {
  const std::vector<int>& column = pState[x];
  // Rows 2 and 5 check 3 and 4; min and max accept the ends in either order.
  for (int k = std::min(i, j) + 1; k < std::max(i, j); ++k) {
    if (column[k] != 0)
      return false;
  }
  return true;
}

bool LLKRule::isYClear(int y, int i, int j, const std::vector<std::vector<int>>& pState) {
  for (int k = std::min(i, j) + 1; k < std::max(i, j); ++k) {
    if (pState[k][y] != 0)
      return false;
  }
  return true;
}

void LLKRule::DrawLine(int i, int j, int m, int n) {
  if (kDrawLineObserver) {
    kDrawLineObserver(i, j, m, n);
    return;
  }
  GameLayer* layer = GameLayer::GetInstance();
  LLKManager* board = layer != nullptr ? layer->mLLKManager.Get() : nullptr;
  // Only the drawing is dropped here; the link result stands.
  if (board == nullptr) {
    platform::Log::Error("LLKRule: no board in the play scene to draw the link on.");
    return;
  }
  board->DrawLine(i, j, m, n);
}

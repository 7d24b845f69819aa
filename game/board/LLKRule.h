#pragma once

#include <functional>
#include <vector>

// The link rule: two cells of equal kind link when a path of at most three axis-parallel segments
// joins them through empty cells only. Pure functions of the grid; the grid size comes from
// LLKManager::mMaxXNum and mMaxYNum. Among several paths the first in a fixed trial order wins.
class LLKRule {
 public:
  LLKRule() = delete;

  // True when (i, j) and (m, n) hold the same kind, differ, and link; with pDrawLine the path's
  // segments are drawn on the board in order from (i, j) to (m, n).
  static bool isClear(int i, int j, int m, int n, const std::vector<std::vector<int>>& pState,
                      bool pDrawLine);

  // When set, receives each drawn segment instead of the play scene's board (the rule tool and tests).
  static std::function<void(int i, int j, int m, int n)> kDrawLineObserver;

 private:
  static bool oneLineClear(int i, int j, int m, int n, const std::vector<std::vector<int>>& pState,
                           bool pDrawLine);
  static bool twoLineClear(int i, int j, int m, int n, const std::vector<std::vector<int>>& pState,
                           bool pDrawLine);
  static bool threeLineClear(int i, int j, int m, int n, const std::vector<std::vector<int>>& pState,
                             bool pDrawLine);
  // The cells of column x strictly between rows i and j are all empty.
  static bool isXClear(int x, int i, int j, const std::vector<std::vector<int>>& pState);
  // The cells of row y strictly between columns i and j are all empty.
  static bool isYClear(int y, int i, int j, const std::vector<std::vector<int>>& pState);
  static void DrawLine(int i, int j, int m, int n);
};

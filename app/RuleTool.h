#pragma once

#include <iosfwd>

namespace app {

// The `fruitlink rule` tool: reads a board and link or dead-board queries from `in`, answers on `out`.
//   grid X Y      then Y rows of X integers; row j (0 = top) lists the cells (0, j) … (X-1, j)
//   link i j m n  "none", or "link" and the path's cells "i,j" from the first tile through each corner
//   dead          "dead" or "live" for the current grid
// Blank lines and lines starting with '#' are skipped. A malformed line stops the run with
// "error: line N: <what>" on `err` and the result 2; the end of input gives 0.
int RunRuleTool(std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace app

/*
 * Runs the rule tool inside the test process, with string streams in place of the console. RunTool
 * feeds it a whole input text and returns its exit code, answers and error text. The input is a
 * list of commands in which a grid stays in force for the link and dead queries after it, until
 * the next grid replaces it. A wrong line stops the run with code 2 and one message naming that
 * line, while answers given before it stay in the output. Both fixtures silence the console log
 * first.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>

#include "app/RuleTool.h"
#include "game/board/LLKManager.h"
#include "game/board/LLKRule.h"
#include "platform/core/Log.h"

namespace {

struct RunResult {
  int code;
  std::string out;
  std::string err;
};

RunResult RunTool(const std::string& input) {
  std::istringstream in(input);
  std::ostringstream out;
  std::ostringstream err;
  const int code = app::RunRuleTool(in, out, err);
  return {code, out.str(), err.str()};
}

// A 9 x 10 grid text with the given cells set; everything else empty.
std::string Grid9x10(const std::vector<std::tuple<int, int, int>>& cells) {
  // Indexed column first and zeroed, so cells not listed are empty. The loops below turn it round:
  // each text line is one y with its nine x values.
  int grid[9][10] = {};
  for (const auto& [x, y, kind] : cells)
    grid[x][y] = kind;
  std::string text = "grid 9 10\n";
  for (int j = 0; j < 10; ++j) {
    for (int i = 0; i < 9; ++i) {
      if (i > 0)
        text += ' ';
      text += std::to_string(grid[i][j]);
    }
    text += "\n";
  }
  return text;
}

class RuleTool : public ::testing::Test {
 protected:
  void SetUp() override { platform::Log::SetConsole(false); }
};

}  // namespace

TEST_F(RuleTool, AnswersTheWorkedLinkExamples) {
  const std::string input = Grid9x10({{1, 1, 1}, {3, 3, 1}, {2, 4, 2}, {6, 4, 2}, {4, 4, 3}}) +
                            "# corner A, then the other order\n"
                            "link 1 1 3 3\n"
                            "link 3 3 1 1\n"
                            "\n"
                            "link 2 4 6 4\n"
                            "link 1 1 2 4\n"
                            "link 4 4 4 4\n"
                            "link 0 0 8 9\n";
  const RunResult r = RunTool(input);
  EXPECT_EQ(r.code, 0) << r.err;
  // The order of the ends picks the corner: from 1,1 to 3,3 the path turns at 1,3, and the other
  // way round at 3,1. Tile 4,4 blocks row 4, so the pair of 2s goes round through row 5. Unequal
  // kinds and a cell linked with itself give none, yet two empty cells do link. The comment and
  // the blank line give no answer.
  EXPECT_EQ(r.out,
            "link 1,1 1,3 3,3\n"
            "link 3,3 3,1 1,1\n"
            "link 2,4 2,5 6,5 6,4\n"
            "none\n"
            "none\n"
            "link 0,0 0,9 8,9\n");
  EXPECT_EQ(r.err, "");
}

TEST_F(RuleTool, RowsListColumnsLeftToRightAndSetTheBoardSize) {
  // Row 1 holds (1,1) and (3,1); (2,1) blocks the straight line, so the path runs over row 0.
  const RunResult r = RunTool(
      "grid 5 3\n"
      "0 0 0 0 0\n"
      "0 7 8 7 0\n"
      "0 9 9 9 0\n"
      "link 1 1 3 1\n"
      "link 3 1 1 1\n");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "link 1,1 1,0 3,0 3,1\nlink 3,1 3,0 1,0 1,1\n");
  // The grid is 5 wide and 3 high, so swapped axes would show here. These sizes are static and
  // outlast the tool's run.
  EXPECT_EQ(LLKManager::mMaxXNum, 5);
  EXPECT_EQ(LLKManager::mMaxYNum, 3);
  EXPECT_FALSE(LLKRule::kDrawLineObserver) << "the tool leaves no observer behind";
}

TEST_F(RuleTool, TellsDeadFromLiveBoards) {
  // A 2 x 2 block of two kinds set crosswise cannot link; alone, one pair can.
  const std::string dead =
      "grid 4 4\n"
      "0 0 0 0\n"
      "0 1 2 0\n"
      "0 2 1 0\n"
      "0 0 0 0\n";
  const std::string live =
      "grid 4 4\n"
      "0 0 0 0\n"
      "0 1 2 0\n"
      "0 0 1 0\n"
      "0 0 0 0\n";
  const std::string empty = "grid 4 4\n0 0 0 0\n0 0 0 0\n0 0 0 0\n0 0 0 0\n";
  // The second dead query shows that asking does not change the answer. The empty board counts as
  // live, and going back to the first grid gives dead again, so nothing is carried over from the
  // boards between.
  const RunResult r = RunTool(dead + "dead\ndead\n" + live + "dead\n" + empty + "dead\n" + dead + "dead\n");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "dead\ndead\nlive\nlive\ndead\n");
}

TEST_F(RuleTool, DeadUsesTheBoardsPairScanOnAFullPlayableArea) {
  // Kinds laid out so that no equal pair touches or shares a free line: every tile is boxed in.
  std::string input = "grid 6 6\n0 0 0 0 0 0\n";
  input += "0 1 2 3 4 0\n";
  input += "0 5 6 7 8 0\n";
  input += "0 2 1 4 3 0\n";
  input += "0 6 5 8 7 0\n";
  input += "0 0 0 0 0 0\n";
  // The two tiles of kind 1 lie at 1,1 and 2,3, so this link query confirms for one pair what dead
  // says of the whole board.
  input += "dead\nlink 1 1 2 3\n";
  const RunResult r = RunTool(input);
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "dead\nnone\n");
}

// The name becomes part of the test's name, so it must be unique and made of letters and digits.
// The out field holds the answers expected before the error.
struct ErrorCase {
  const char* name;
  std::string input;
  std::string err;
  std::string out;
};

// GoogleTest finds this by argument type and shows the name instead of the raw bytes of the
// struct.
void PrintTo(const ErrorCase& c, std::ostream* os) {
  *os << c.name;
}

class RuleToolErrors : public ::testing::TestWithParam<ErrorCase> {
 protected:
  void SetUp() override { platform::Log::SetConsole(false); }
};

TEST_P(RuleToolErrors, StopsWithTheLineAndReturnsTwo) {
  const RunResult r = RunTool(GetParam().input);
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.err, GetParam().err);
  EXPECT_EQ(r.out, GetParam().out);
}

const std::string kSmall = "grid 3 2\n1 2 1\n0 0 0\n";

// Line numbers count blank and comment lines too, while grid rows count from 0. The number of
// values in a row is checked before the values, so a link command among the rows is reported as a
// row of 5. A grid that ends early is reported at its own grid line.
INSTANTIATE_TEST_SUITE_P(
    Inputs, RuleToolErrors,
    ::testing::Values(
        ErrorCase{"UnknownCommand", "hello\n", "error: line 1: unknown command 'hello'\n", ""},
        ErrorCase{"IndentedCommentIsNoComment", "  # note\n", "error: line 1: unknown command '#'\n", ""},
        ErrorCase{"LinkBeforeGrid", "\n# c\nlink 1 1 2 2\n", "error: line 3: no grid given yet\n", ""},
        ErrorCase{"DeadBeforeGrid", "dead\n", "error: line 1: no grid given yet\n", ""},
        ErrorCase{"GridWithoutSize", "grid 9\n", "error: line 1: expected 'grid X Y' with two integers\n",
                  ""},
        ErrorCase{"GridWithWords", "grid nine ten\n",
                  "error: line 1: expected 'grid X Y' with two integers\n", ""},
        ErrorCase{"GridOfZeroColumns", "grid 0 5\n",
                  "error: line 1: grid size must be 1 to 1000 on each side\n", ""},
        ErrorCase{"GridTooLarge", "grid 5 1001\n",
                  "error: line 1: grid size must be 1 to 1000 on each side\n", ""},
        ErrorCase{"ShortRow", "grid 3 2\n1 0 1\n0 0\n",
                  "error: line 3: grid row 1 has 2 values, expected 3\n", ""},
        ErrorCase{"LongRow", "grid 3 2\n1 0 1 4\n", "error: line 2: grid row 0 has 4 values, expected 3\n",
                  ""},
        ErrorCase{"BadValue", "grid 3 2\n1 x 1\n", "error: line 2: 'x' is not an integer\n", ""},
        ErrorCase{"CommandInsideTheRows", "grid 3 2\n1 0 1\nlink 0 0 2 0\n",
                  "error: line 3: grid row 1 has 5 values, expected 3\n", ""},
        ErrorCase{"InputEndsInsideTheRows", "grid 3 3\n1 0 1\n",
                  "error: line 1: the grid ended after 1 of 3 rows\n", ""},
        ErrorCase{"LinkWithThreeNumbers", kSmall + "link 0 0 2\n",
                  "error: line 4: expected 'link i j m n' with four integers\n", ""},
        ErrorCase{"LinkWithAWord", kSmall + "link 0 0 2 zero\n", "error: line 4: 'zero' is not an integer\n",
                  ""},
        ErrorCase{"LinkOffTheRight", kSmall + "link 0 0 3 0\n",
                  "error: line 4: cell 3,0 is outside the 3 x 2 grid\n", ""},
        ErrorCase{"LinkNegativeCell", kSmall + "link 0 -1 2 0\n",
                  "error: line 4: cell 0,-1 is outside the 3 x 2 grid\n", ""},
        ErrorCase{"DeadWithArgument", kSmall + "dead now\n", "error: line 4: 'dead' takes no arguments\n",
                  ""},
        ErrorCase{"EarlierAnswersAreKept", kSmall + "link 0 0 2 0\nlink 0 0 2 2\n",
                  "error: line 5: cell 2,2 is outside the 3 x 2 grid\n", "link 0,0 0,1 2,1 2,0\n"}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

TEST_F(RuleTool, AcceptsCrLfTabsAndAMissingFinalLineBreak) {
  const RunResult r = RunTool("grid 3 2\r\n1\t2 1\r\n0  0 0\r\nlink 0 0 2 0");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "link 0,0 0,1 2,1 2,0\n");
}

TEST_F(RuleTool, StreamsManyQueriesAcrossReadBlocks) {
  std::string input = Grid9x10({{1, 1, 1}, {3, 3, 1}});
  std::string expected;
  // Each query is 13 bytes, so the input passes 260,000 bytes. Two alternating answers make a
  // lost, doubled or swapped line visible.
  for (int k = 0; k < 20000; ++k) {
    input += k % 2 == 0 ? "link 1 1 3 3\n" : "link 1 1 4 4\n";
    expected += k % 2 == 0 ? "link 1,1 1,3 3,3\n" : "none\n";
  }
  const RunResult r = RunTool(input);
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, expected);
}

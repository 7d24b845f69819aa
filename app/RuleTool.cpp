/*
 * Answers questions about tile boards with the game's own rule code, from text commands on a
 * stream. RunRuleTool feeds lines to RuleTool, which stores a grid row by row and then answers
 * "link" through LLKRule and "dead" through a real LLKManager in a headless scene. Answers gather
 * in a buffer, and a failure is thrown as a ToolError that ends the run. The rule code works on
 * shared statics (grid size, line observer, current GameLayer), so these are set before use, and
 * the observer and layer are put back afterwards.
 */
#include "app/RuleTool.h"

#include <charconv>
#include <functional>
#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "game/board/LLK.h"
#include "game/board/LLKManager.h"
#include "game/board/LLKRule.h"
#include "game/scene/GameLayer.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"

namespace {

constexpr int kMaxGridSide = 1000;
constexpr std::size_t kFlushBytes = 1 << 16;

// Reads the input in large blocks and hands out one line at a time, without its line break.
class LineReader {
 public:
  explicit LineReader(std::istream& in) : mIn(in), mBlock(1 << 16) {}

  // The view points into mPending and is good until the next call, which may move or erase that
  // text.
  bool Next(std::string_view& pLine) {
    while (true) {
      const std::size_t end = mPending.find('\n', mScan);
      if (end != std::string::npos) {
        pLine = std::string_view(mPending).substr(mStart, end - mStart);
        mStart = end + 1;
        mScan = mStart;
        return true;
      }
      // Everything so far has been searched, so the next search starts at the new data and a long
      // line is not scanned again for each block.
      mScan = mPending.size();
      if (!mIn)
        break;
      // Drops the lines already handed out and moves both offsets back by the same amount: a start
      // of 10 and a scan of 14 become 0 and 4.
      mPending.erase(0, mStart);
      mScan -= mStart;
      mStart = 0;
      mIn.read(mBlock.data(), static_cast<std::streamsize>(mBlock.size()));
      // A short last read puts the stream in a failed state but still delivers its characters, so
      // the count decides, not the state.
      const std::streamsize got = mIn.gcount();
      if (got <= 0)
        break;
      mPending.append(mBlock.data(), static_cast<std::size_t>(got));
    }
    if (mStart >= mPending.size())
      return false;
    // The last line may lack its line break.
    pLine = std::string_view(mPending).substr(mStart);
    // Marks the rest as used, so that the next call returns false.
    mStart = mPending.size();
    mScan = mStart;
    return true;
  }

 private:
  std::istream& mIn;
  std::vector<char> mBlock;
  std::string mPending;
  std::size_t mStart = 0;
  std::size_t mScan = 0;
};

bool IsBlank(char c) {
  // The carriage return counts as a blank, so input with Windows line ends reads the same.
  return c == ' ' || c == '\t' || c == '\r';
}

// Splits a line at blanks; the views point into the line.
void Split(std::string_view pLine, std::vector<std::string_view>& pTokens) {
  pTokens.clear();
  std::size_t i = 0;
  while (i < pLine.size()) {
    while (i < pLine.size() && IsBlank(pLine[i]))
      ++i;
    const std::size_t start = i;
    while (i < pLine.size() && !IsBlank(pLine[i]))
      ++i;
    // Blanks at the end of a line leave an empty stretch here, which must not become a token.
    if (i > start)
      pTokens.push_back(pLine.substr(start, i - start));
  }
}

// The whole token has to be an integer that fits: "12a" stops at the "a" and fails, as do "+3" and
// a number too large for int.
bool ParseInt(std::string_view pText, int& pValue) {
  const char* end = pText.data() + pText.size();
  const auto [ptr, ec] = std::from_chars(pText.data(), end, pValue);
  return ec == std::errc() && ptr == end;
}

struct ToolError {
  std::string what;
  // The line to report when it is not the one being read.
  long line = 0;
};

// A board in a headless scene: the real LLKManager with one LLK component per filled cell.
class DeadBoard {
 public:
  DeadBoard() : mEngine(platform::EngineOptions{}), mPreviousLayer(GameLayer::pInstance) {
    platform::Scene& scene = mEngine.GetScene();
    platform::SceneObject* root = scene.CreateObject("GameLayer");
    // The root's own start-up is not wanted here: the board only needs the root to register with.
    auto layer = std::make_shared<GameLayer>();
    root->Attach(layer, false);
    GameLayer::pInstance = layer.get();
    mBoardObject = scene.CreateObject("LLKManager", root);
    mBoard = mBoardObject->AddComponent<LLKManager>();
  }
  // Runs before the engine member is destroyed, so pInstance has stopped pointing at this layer by
  // the time the scene goes.
  ~DeadBoard() { GameLayer::pInstance = mPreviousLayer; }
  DeadBoard(const DeadBoard&) = delete;
  DeadBoard& operator=(const DeadBoard&) = delete;

  bool IsDead(const std::vector<std::vector<int>>& pGrid, int pColumns, int pRows) {
    LLKManager::mMaxXNum = pColumns;
    LLKManager::mMaxYNum = pRows;
    // The old tile objects are reached through this list, so they are destroyed before it is
    // cleared.
    for (const platform::Ref<LLK>& tile : mBoard->mLLKList) {
      if (tile)
        tile->Object().Destroy();
    }
    mBoard->mLLKList.clear();
    mBoard->mState = pGrid;
    platform::Scene& scene = mEngine.GetScene();
    for (int i = 0; i < pColumns; ++i) {
      for (int j = 0; j < pRows; ++j) {
        // 0 marks an empty cell, which gets no tile object.
        if (pGrid[i][j] == 0)
          continue;
        platform::SceneObject* object = scene.CreateObject("LLK", mBoardObject.Get());
        // Both children are made before the LLK component is added, so they are already there when
        // it is attached.
        scene.CreateObject("Frame", object);
        scene.CreateObject("Fruit", object)->AddComponent<platform::Image>();
        LLK* tile = object->AddComponent<LLK>();
        tile->mX = i;
        tile->mY = j;
        tile->mState = pGrid[i][j];
        mBoard->mLLKList.emplace_back(tile);
      }
    }
    return mBoard->IsDeadLLK();
  }

 private:
  platform::Engine mEngine;
  platform::Ref<GameLayer> mPreviousLayer;
  platform::Ref<platform::SceneObject> mBoardObject;
  platform::Ref<LLKManager> mBoard;
};

class RuleTool {
 public:
  // The observer is a global hook: the old one is kept for the destructor, and the new one
  // collects each reported line segment. It captures `this`, so the tool must not be copied or
  // moved.
  explicit RuleTool(std::ostream& out) : mOut(out), mPreviousObserver(std::move(LLKRule::kDrawLineObserver)) {
    LLKRule::kDrawLineObserver = [this](int i, int j, int m, int n) { mSegments.push_back({i, j, m, n}); };
  }
  ~RuleTool() {
    Flush();
    LLKRule::kDrawLineObserver = std::move(mPreviousObserver);
  }
  RuleTool(const RuleTool&) = delete;
  RuleTool& operator=(const RuleTool&) = delete;

  void Line(std::string_view pLine) {
    Split(pLine, mTokens);
    // While rows are missing, any line is taken as a row, even one that starts with "link". At the
    // start both counts are 0, so the first line is read as a command.
    if (mRowsRead < mRows)
      return Row();
    // Needs at least one token; RunRuleTool filters out blank lines before calling.
    const std::string_view command = mTokens[0];
    if (command == "grid")
      return Grid();
    if (command == "link")
      return Link();
    if (command == "dead")
      return Dead();
    throw ToolError{"unknown command '" + std::string(command) + "'"};
  }

  // Called at the end of input.
  void Finish() const {
    // Points at the "grid" line, since the end of the input would not show which grid is
    // incomplete.
    if (mRowsRead < mRows) {
      throw ToolError{
          "the grid ended after " + std::to_string(mRowsRead) + " of " + std::to_string(mRows) + " rows",
          mGridLine};
    }
  }

  void Flush() {
    mOut << mBuffer;
    mBuffer.clear();
    mOut.flush();
  }

 private:
  struct Segment {
    int i, j, m, n;
  };

  void Grid() {
    int columns = 0;
    int rows = 0;
    if (mTokens.size() != 3 || !ParseInt(mTokens[1], columns) || !ParseInt(mTokens[2], rows)) {
      throw ToolError{"expected 'grid X Y' with two integers"};
    }
    if (columns < 1 || rows < 1 || columns > kMaxGridSide || rows > kMaxGridSide) {
      throw ToolError{"grid size must be 1 to " + std::to_string(kMaxGridSide) + " on each side"};
    }
    mColumns = columns;
    mRows = rows;
    mRowsRead = 0;
    mGrid.assign(columns, std::vector<int>(rows, 0));
    // No questions are answered until the last row of the new grid has arrived.
    mHasGrid = false;
    mGridLine = mLineNumber;
  }

  void Row() {
    if (static_cast<int>(mTokens.size()) != mColumns) {
      throw ToolError{"grid row " + std::to_string(mRowsRead) + " has " + std::to_string(mTokens.size()) +
                      " values, expected " + std::to_string(mColumns)};
    }
    for (int i = 0; i < mColumns; ++i) {
      // The grid is stored by column: the third value of the first row goes to mGrid[2][0].
      if (!ParseInt(mTokens[i], mGrid[i][mRowsRead])) {
        throw ToolError{"'" + std::string(mTokens[i]) + "' is not an integer"};
      }
    }
    if (++mRowsRead == mRows) {
      mHasGrid = true;
      mBoardStale = true;
      LLKManager::mMaxXNum = mColumns;
      LLKManager::mMaxYNum = mRows;
    }
  }

  void Link() {
    int cells[4];
    if (mTokens.size() != 5)
      throw ToolError{"expected 'link i j m n' with four integers"};
    for (int k = 0; k < 4; ++k) {
      if (!ParseInt(mTokens[k + 1], cells[k])) {
        throw ToolError{"'" + std::string(mTokens[k + 1]) + "' is not an integer"};
      }
    }
    RequireGrid();
    RequireCell(cells[0], cells[1]);
    RequireCell(cells[2], cells[3]);
    // Another board (the dead check's) may have changed the shared grid size.
    LLKManager::mMaxXNum = mColumns;
    LLKManager::mMaxYNum = mRows;
    // Segments from an earlier question would otherwise show up in this path.
    mSegments.clear();
    if (!LLKRule::isClear(cells[0], cells[1], cells[2], cells[3], mGrid, true) || mSegments.empty()) {
      mBuffer += "none\n";
    } else {
      mBuffer += "link ";
      // Writes the start of the first segment and then the end of each: 0,0 to 0,3 followed by 0,3
      // to 2,3 gives "link 0,0 0,3 2,3".
      AppendCell(mSegments.front().i, mSegments.front().j);
      for (const Segment& segment : mSegments) {
        mBuffer += ' ';
        AppendCell(segment.m, segment.n);
      }
      mBuffer += '\n';
    }
    if (mBuffer.size() >= kFlushBytes)
      Flush();
  }

  void Dead() {
    if (mTokens.size() != 1)
      throw ToolError{"'dead' takes no arguments"};
    RequireGrid();
    // Starting an engine takes time, so the board is made at the first "dead" and then kept for
    // later grids.
    if (!mDeadBoard)
      mDeadBoard = std::make_unique<DeadBoard>();
    // Repeated questions about the same grid reuse the last answer; Row marks it stale when a new
    // grid is complete.
    if (mBoardStale) {
      mLastDead = mDeadBoard->IsDead(mGrid, mColumns, mRows);
      mBoardStale = false;
    }
    mBuffer += mLastDead ? "dead\n" : "live\n";
  }

  void RequireGrid() const {
    if (!mHasGrid)
      throw ToolError{"no grid given yet"};
  }

  void RequireCell(int i, int j) const {
    if (i < 0 || i >= mColumns || j < 0 || j >= mRows) {
      throw ToolError{"cell " + std::to_string(i) + "," + std::to_string(j) + " is outside the " +
                      std::to_string(mColumns) + " x " + std::to_string(mRows) + " grid"};
    }
  }

  void AppendCell(int i, int j) {
    mBuffer += std::to_string(i);
    mBuffer += ',';
    mBuffer += std::to_string(j);
  }

 public:
  // Set by RunRuleTool and counts skipped lines as well, so errors match the input.
  long mLineNumber = 0;

 private:
  std::ostream& mOut;
  std::function<void(int, int, int, int)> mPreviousObserver;
  std::string mBuffer;
  // The views point into the line being handled and are not valid after Line returns.
  std::vector<std::string_view> mTokens;
  std::vector<Segment> mSegments;
  std::vector<std::vector<int>> mGrid;
  int mColumns = 0;
  int mRows = 0;
  int mRowsRead = 0;
  long mGridLine = 0;
  bool mHasGrid = false;
  bool mBoardStale = true;
  bool mLastDead = false;
  std::unique_ptr<DeadBoard> mDeadBoard;
};

}  // namespace

namespace app {

int RunRuleTool(std::istream& in, std::ostream& out, std::ostream& err) {
  RuleTool tool(out);
  LineReader reader(in);
  std::string_view line;
  try {
    while (reader.Next(line)) {
      ++tool.mLineNumber;
      std::size_t first = 0;
      while (first < line.size() && IsBlank(line[first]))
        ++first;
      // A comment needs its '#' in the first column; after leading blanks it reaches Line as an
      // ordinary token. Skipped lines may also stand between grid rows.
      if (first == line.size() || line[0] == '#')
        continue;
      tool.Line(line);
    }
    tool.Finish();
  } catch (const ToolError& e) {
    // Sends the answers gathered so far before the error text. On success the destructor writes
    // what is left.
    tool.Flush();
    err << "error: line " << (e.line != 0 ? e.line : tool.mLineNumber) << ": " << e.what << '\n';
    return 2;
  }
  return 0;
}

}  // namespace app

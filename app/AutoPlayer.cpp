/*
 * Plays the game by reading its state after a frame and injecting mouse presses. Update is the
 * entry point: it advances the timers, finishes a press begun in the previous call, and otherwise
 * runs the step for the current phase. The phases lead from the menu through starting and play to
 * game over, then back to starting until enough levels are counted. A tap takes two updates, so
 * linking a pair takes at least four. A press or a change of phase counts as progress and resets
 * the idle timer.
 */
#include "app/AutoPlayer.h"

#include <iomanip>
#include <ostream>
#include <sstream>
#include <vector>

#include "app/PlayInspectors.h"
#include "app/ScreenPoints.h"
#include "game/board/LLKManager.h"
#include "game/board/LLKRule.h"
#include "game/foundation/GameDefine.h"
#include "game/frontend/GameOver.h"
#include "game/scene/GameLayer.h"
#include "game/scene/GameUI.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/InputEvent.h"
#include "platform/sdl/SdlPresentation.h"

namespace app {

namespace {

using platform::InputEvent;

// A dead board reshuffles itself a second after the last change; past this a player reaches for help.
constexpr double kStuckSeconds = 3.0;
// A tap that leads nowhere (a curtain still down, a panel not yet listening) is tried again after this.
constexpr double kRetrySeconds = 4.0;
// Far longer than any step of a level takes; the game is stuck and the run ends with an error.
constexpr double kGiveUpSeconds = 120.0;

const char* const kMagnifierButton = "BottomUI/MagnifierButton/Button";
const char* const kNextLevelButton = "GameOver/Board/3";
const char* const kRetryButton = "GameOver/Board/2";
const char* const kResumeButton = "GamePause/1";

// Bounds are checked against the grid as it is now, so a cell remembered from an earlier frame can
// be asked about after the board has changed. Kind 0 marks an empty cell and never matches.
bool Holds(const std::vector<std::vector<int>>& grid, int column, int row, int kind) {
  return column >= 0 && column < static_cast<int>(grid.size()) && row >= 0 &&
         row < static_cast<int>(grid[column].size()) && kind != 0 && grid[column][row] == kind;
}

// The first pair of tiles, in column-major order, that the link rule joins.
template <typename CellT>
bool FindPair(const std::vector<std::vector<int>>& grid, CellT& a, CellT& b) {
  std::vector<CellT> tiles;
  for (int i = 0; i < static_cast<int>(grid.size()); ++i) {
    for (int j = 0; j < static_cast<int>(grid[i].size()); ++j) {
      if (grid[i][j] != 0)
        tiles.push_back({i, j});
    }
  }
  for (std::size_t p = 0; p < tiles.size(); ++p) {
    // Starting after p tests each pair once and never a tile with itself. Kinds are compared
    // first, so the link rule is asked only about equal tiles.
    for (std::size_t q = p + 1; q < tiles.size(); ++q) {
      const CellT& s = tiles[p];
      const CellT& t = tiles[q];
      if (grid[s.column][s.row] != grid[t.column][t.row])
        continue;
      if (LLKRule::isClear(s.column, s.row, t.column, t.row, grid, false)) {
        a = s;
        b = t;
        return true;
      }
    }
  }
  return false;
}

}  // namespace

AutoPlayer::AutoPlayer(platform::Engine& engine, platform::SdlPresentation& presentation,
                       const Settings& settings, std::ostream& out)
    : mEngine(engine), mMouse(presentation), mSettings(settings), mOut(out) {}

void AutoPlayer::Update() {
  if (Done())
    return;
  // The timers advance before the release branch below returns, so the frame that lets go of a
  // press counts towards the tap delay too.
  const double seconds = mEngine.GetClock().unscaledDeltaTime;
  mPhaseSeconds += seconds;
  mSinceTap += seconds;
  mIdleSeconds += seconds;
  mFrameSeconds = seconds;
  // A tap is a press in one frame and its release in the next, as a hand does it.
  if (mHeld) {
    Release();
    return;
  }
  if (mIdleSeconds > kGiveUpSeconds) {
    Fail("nothing moved on for " + std::to_string(static_cast<int>(kGiveUpSeconds)) + " s in the scene '" +
         mEngine.GetScene().Name() + "'");
    return;
  }
  switch (mPhase) {
    case Phase::kMenu:
      InMenu();
      break;
    case Phase::kStarting:
      if (BoardInPlay()) {
        Enter(Phase::kPlay);
      } else if (mPhaseSeconds > kRetrySeconds) {
        // The phase that made the tap has put itself in mRetryPhase, so its button, on the menu or
        // on the game-over panel, is tapped again.
        Enter(mRetryPhase);
      }
      break;
    case Phase::kPlay:
      InPlay();
      break;
    case Phase::kOver:
      InGameOver();
      break;
    case Phase::kDone:
    case Phase::kFailed:
      break;
  }
}

void AutoPlayer::InMenu() {
  // The player is already in this phase while the first scene loads, hence the checks of scene and
  // state. The delay is measured from entering the phase, not from the last tap.
  if (mEngine.GetScene().Name() != "Menu" || GameDefine::kGameState != GameState::kInMenu ||
      mPhaseSeconds < mSettings.tapDelay)
    return;
  // Mode 2 taps "Button/2". If the button is not on screen the phase stays kMenu and the next
  // update tries again.
  if (TapObject("Button/" + std::to_string(mSettings.mode))) {
    mRetryPhase = Phase::kMenu;
    Enter(Phase::kStarting);
  }
}

void AutoPlayer::InPlay() {
  const GameState state = GameDefine::kGameState;
  if (state == GameState::kGameWillOver || state == GameState::kInGameOver) {
    Enter(Phase::kOver);
    return;
  }
  // A level paused behind the player's back (the window lost the focus) goes on as a player would go on
  // with it: through the pause panel's resume button, which plays its press out before the level goes
  // on, so a second tap waits as long as one that led nowhere.
  if (state == GameState::kInGamePause) {
    if (mSinceTap >= kRetrySeconds)
      TapObject(kResumeButton);
    return;
  }
  if (!BoardInPlay() || mSinceTap < mSettings.tapDelay)
    return;
  const LLKManager& board = *GameLayer::GetInstance()->mLLKManager.Get();
  const std::vector<std::vector<int>>& grid = board.mState;
  // The first tile was tapped earlier and this turn is for the second. Both cells are forgotten
  // before the checks, so a pair that fails them is not tried again; the search below starts
  // afresh.
  if (mFirst) {
    const Cell first = *mFirst;
    const Cell second = *mSecond;
    mFirst.reset();
    mSecond.reset();
    // The board may have changed since the first tap (a reshuffle); then the pair is sought again.
    const bool selected =
        board.mSelectedLLK && board.mSelectedLLK->mX == first.column && board.mSelectedLLK->mY == first.row;
    // mKind is the kind seen at the first tap. Both cells must still hold it, because a reshuffle
    // can leave two other tiles at the same places.
    if (selected && Holds(grid, first.column, first.row, mKind) &&
        Holds(grid, second.column, second.row, mKind) &&
        LLKRule::isClear(first.column, first.row, second.column, second.row, grid, false)) {
      TapCell(second);
      return;
    }
  }
  Cell a;
  Cell b;
  if (FindPair(grid, a, b)) {
    mNoPairSeconds = 0;
    // The pair is remembered only if the press was made; otherwise the next update searches again
    // from the start.
    if (TapCell(a)) {
      mFirst = a;
      mSecond = b;
      mKind = grid[a.column][a.row];
    }
    return;
  }
  // Only frames that reach the search count here; those held back by the tap delay or a pause have
  // returned above. After a tap for help the count starts from 0, so the next one is more than 3
  // seconds of such frames away.
  mNoPairSeconds += mFrameSeconds;
  if (mNoPairSeconds > kStuckSeconds) {
    mNoPairSeconds = 0;
    TapObject(kMagnifierButton);
  }
}

void AutoPlayer::InGameOver() {
  const GameState state = GameDefine::kGameState;
  if (state == GameState::kGameWillOver)
    return;
  if (state != GameState::kInGameOver) {
    if (BoardInPlay())
      Enter(Phase::kPlay);
    return;
  }
  // Reporting comes before the panel checks, so the finished level is already in mLevels when the
  // total is compared below.
  if (mReportedLevel.Get() != GameLayer::GetInstance())
    ReportLevel();
  platform::SceneObject* object = mEngine.GetScene().FindByName("GameOver");
  const GameOver* panel = object != nullptr ? object->GetComponent<GameOver>() : nullptr;
  if (panel == nullptr || !panel->mIsAbleClickButton) {
    // Holding the timer at 0 while the panel takes no clicks makes the tap delay run from the
    // moment its buttons work.
    mSinceTap = 0;
    return;
  }
  if (mSinceTap < mSettings.tapDelay)
    return;
  // The total is tested before any button is tapped: with 3 levels asked for, the third panel ends
  // the run and no fourth level is started.
  if (mLevels >= mSettings.levels) {
    std::ostringstream line;
    line << std::fixed << std::setprecision(1) << "autoplay: " << mLevels << " levels, " << mWon << " won, "
         << mLost << " lost, play time " << mPlaySeconds << " s";
    mOut << line.str() << std::endl;
    platform::Log::Info(line.str());
    Enter(Phase::kDone);
    return;
  }
  if (TapObject(mLastWon ? kNextLevelButton : kRetryButton)) {
    mRetryPhase = Phase::kOver;
    Enter(Phase::kStarting);
  }
}

void AutoPlayer::Enter(Phase phase) {
  // Arriving from kStarting means a newly dealt board, so cells and times from the old one are
  // dropped. A return from kOver goes on with the same remembered pair.
  if (phase == Phase::kPlay && mPhase != Phase::kOver) {
    mFirst.reset();
    mSecond.reset();
    mNoPairSeconds = 0;
  }
  mPhase = phase;
  mPhaseSeconds = 0;
  mIdleSeconds = 0;
}

void AutoPlayer::Fail(const std::string& why) {
  platform::Log::Error("Autoplay stops: " + why + ".");
  mOut << "autoplay: stopped, " << why << std::endl;
  mPhase = Phase::kFailed;
}

void AutoPlayer::ReportLevel() {
  GameLayer* root = GameLayer::GetInstance();
  // Remembering the scene is what keeps InGameOver from counting it again in the next frame.
  // Without a play scene nothing is counted.
  mReportedLevel = root;
  if (root == nullptr)
    return;
  const LLKManager* board = root->mLLKManager.Get();
  const GameUI* hud = root->mGameUI.Get();
  mLastWon = GameLayerInspector::IsWin(*root);
  const double playSeconds = hud != nullptr ? hud->mGameTimeIndex : 0.0;
  ++mLevels;
  // The conditional picks the counter to increment, so mWon + mLost stays equal to mLevels.
  ++(mLastWon ? mWon : mLost);
  mPlaySeconds += playSeconds;
  std::ostringstream line;
  line << std::fixed << std::setprecision(1) << "mode " << static_cast<int>(GameDefine::kGameMode)
       << " level " << GameDefine::kCurrentLevel << ": " << (mLastWon ? "won" : "lost") << ", "
       << root->mStarsNum << " stars, score " << root->mScore << ", time " << playSeconds << " s, best combo "
       << (board != nullptr ? board->mComboMaxNum : 0) << ", reshuffles "
       << (board != nullptr ? LLKManagerInspector::AutoRefreshNum(*board) : 0);
  mOut << line.str() << std::endl;
  platform::Log::Info("Autoplay: " + line.str());
}

bool AutoPlayer::TapObject(const std::string& path) {
  std::string whyNot;
  const std::optional<platform::Vec2> screen = ObjectOnScreen(mEngine.GetScene(), path, whyNot);
  if (!screen)
    return false;
  Press(*screen);
  return true;
}

bool AutoPlayer::TapCell(const Cell& cell) {
  const std::optional<platform::Vec2> screen = CellOnScreen(cell.column, cell.row);
  if (!screen)
    return false;
  Press(*screen);
  return true;
}

// Begins a tap: setting mHeld makes the next Update release at the same point before it does
// anything else. The tap delay is measured from this press, not from the release.
void AutoPlayer::Press(const platform::Vec2& screen) {
  mMouse.Inject(InputEvent::Kind::kMouseDown, screen);
  mHeld = screen;
  mSinceTap = 0;
  mIdleSeconds = 0;
}

void AutoPlayer::Release() {
  // mHeld must be set here; Update checks it before calling.
  mMouse.Inject(InputEvent::Kind::kMouseUp, *mHeld);
  mHeld.reset();
}

// The play scene and its board can each be absent, so they are tested in turn. InPlay relies on a
// true result when it dereferences both without checks of its own.
bool AutoPlayer::BoardInPlay() {
  if (GameDefine::kGameState != GameState::kInGamePlay)
    return false;
  const GameLayer* root = GameLayer::GetInstance();
  const LLKManager* board = root != nullptr ? root->mLLKManager.Get() : nullptr;
  return board != nullptr && board->kIsLoadOver && !board->mState.empty();
}

}  // namespace app

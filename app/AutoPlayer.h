#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "app/MousePointer.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

class GameLayer;

namespace platform {
class Engine;
class SdlPresentation;
}  // namespace platform

namespace app {

// The game playing itself through the real input path, for demos and end-to-end runs: it chooses a mode
// in the menu, links pairs that the game's own rule finds on the board, and goes on from each game-over
// panel to the next level (or the same one after a loss) until it has played the levels asked for. It
// only reads the game and taps the screen like a player.
class AutoPlayer {
 public:
  struct Settings {
    // The menu's mode button, 1 to 3.
    int mode = 1;
    int levels = 1;
    // Seconds between two taps.
    double tapDelay = 0.35;
  };

  // Writes one line per level and a summary to `out`.
  AutoPlayer(platform::Engine& engine, platform::SdlPresentation& presentation, const Settings& settings,
             std::ostream& out);

  // Looks at the game after a frame and perhaps queues input for the next one; call once per frame.
  void Update();
  // True once every level has been played or the player has given up.
  bool Done() const { return mPhase == Phase::kDone || mPhase == Phase::kFailed; }
  bool Failed() const { return mPhase == Phase::kFailed; }

 private:
  enum class Phase {
    kMenu,
    // The mode or a panel button was tapped; waiting for the level to be dealt.
    kStarting,
    kPlay,
    kOver,
    kDone,
    kFailed
  };
  struct Cell {
    int column = 0;
    int row = 0;
  };

  void InMenu();
  void InPlay();
  void InGameOver();
  void Enter(Phase phase);
  void Fail(const std::string& why);
  void ReportLevel();
  // Taps what `path` names; false when it is not on screen.
  bool TapObject(const std::string& path);
  bool TapCell(const Cell& cell);
  void Press(const platform::Vec2& screen);
  void Release();
  // A level is in play and its board is dealt.
  static bool BoardInPlay();

  platform::Engine& mEngine;
  MousePointer mMouse;
  Settings mSettings;
  std::ostream& mOut;

  Phase mPhase = Phase::kMenu;
  // Phase::kStarting goes back to this phase when nothing happens after a tap.
  Phase mRetryPhase = Phase::kMenu;
  double mPhaseSeconds = 0;
  double mSinceTap = 0;
  // Seconds without progress: no tap, no new phase. Too many and the player gives up.
  double mIdleSeconds = 0;
  // Seconds in play without a linkable pair.
  double mNoPairSeconds = 0;
  double mFrameSeconds = 0;
  std::optional<platform::Vec2> mHeld;
  // The pair being played: its first tile has been tapped.
  std::optional<Cell> mFirst;
  std::optional<Cell> mSecond;
  int mKind = 0;
  // The play scene whose game over has been counted: each scene is one level played, however the
  // phases went on the way (a slow scene change sends a retry back to the old panel).
  platform::Ref<GameLayer> mReportedLevel;
  bool mLastWon = false;

  int mLevels = 0;
  int mWon = 0;
  int mLost = 0;
  double mPlaySeconds = 0;
};

}  // namespace app

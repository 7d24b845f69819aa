#pragma once

#include "game/foundation/GameMode.h"
#include "platform/core/Component.h"
#include "platform/core/DateTime.h"
#include "platform/core/Ref.h"
#include "toolkit/QZCallBack.h"

class GameUI;
class LLKManager;
namespace platform {
class SceneObject;
}

// The play scene's root: the scene's single point of access to the board, the HUD and the canvas. It
// assembles the scene's components when it is created and owns the state changes of play: start,
// pause and resume, and the end of a level with its record and the hand-over to the game-over panel.
class GameLayer : public platform::Component {
 public:
  // Starts play and attaches the factory, the board (dealt at once) with its key cursor, the HUD and touch
  // input.
  void OnCreate() override;
  // Lifts the curtain and starts the music.
  void OnFirstFrame() override;

  // The live root, or nullptr.
  static GameLayer* GetInstance();
  // Pauses (true) or resumes (false) play: state, time scale and music; only a pause raises mPauseEvent.
  void SetGameIsPause(bool pVar);
  // Ends the level as won or lost; only the first end of a level in play counts.
  void LoadGameOver(bool pIsWin);
  // Has no effect.
  void SetUIButtonVisible(bool pVar);
  // Adds a target to the pause event; the token unsubscribes it.
  int SubscribePauseEvent(GameEventDelegate::Target pTarget);
  void UnsubscribePauseEvent(int pToken);

  static platform::Ref<GameLayer> pInstance;

 private:
  // Raised when play is paused, in subscription order.
  GameEventDelegate mPauseEvent;

 public:
  // Stars (1 to 3) earned by the level just won.
  int mStarsNum = 0;
  // Score of the level just won.
  int mScore = 0;
  // The level just won beat the best result stored for it (a first win beats nothing).
  bool mIsNewBest = false;
  // The object "GameCanvas": parent of the game-over panel and the combo banners.
  platform::Ref<platform::SceneObject> mGameCanvas;
  // The HUD; it registers itself on its first frame.
  platform::Ref<GameUI> mGameUI;
  // The board; it registers itself when its component is created.
  platform::Ref<LLKManager> mLLKManager;

 private:
  // Outcome of the level, for the delayed hand-over.
  bool mIsWin = false;

  void InitGame();
  // Rates and records the end of a daily puzzle, then hands over to the panel as a level's end does.
  void EndDaily(const platform::DateTime& pDay);
  // Keeps the won level's result as its best when it beats the stored one.
  void KeepBest(GameMode pGameMode, int pLevel);
  void AddScript();
  // The first-entry gift of magnifiers, 0.2 s of play after the scene starts.
  void ShowGameTip();
  // Stops the music, plays the outcome's sound and opens the game-over panel t seconds of play from now.
  void DelayGameOver(float t);

  // The state dump reads the outcome.
  friend struct GameLayerInspector;
};

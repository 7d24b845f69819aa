#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

class GameUI;
class LLKManager;
namespace platform {
class SceneObject;
}

// The play scene's root: the scene's single point of access to the board, the HUD and the canvas.
class GameLayer : public platform::Component {
 public:
  void OnCreate() override;

  // The live root, or nullptr.
  static GameLayer* GetInstance();
  // Ends the level as won or lost.
  void LoadGameOver(bool pIsWin);

  static platform::Ref<GameLayer> pInstance;
  // Stars (1 to 3) earned by the level just won.
  int mStarsNum = 0;
  // Score of the level just won.
  int mScore = 0;
  // The object "GameCanvas": parent of the game-over panel and the combo banners.
  platform::Ref<platform::SceneObject> mGameCanvas;
  // The HUD; it registers itself on its first frame.
  platform::Ref<GameUI> mGameUI;
  // The board; it registers itself when its component is created.
  platform::Ref<LLKManager> mLLKManager;
};

/*
 * Puts the play scene into the state dump and connects headless scripts to the board. PlaySection
 * runs for each dump and starts from GameLayer::GetInstance, going down to the board, its props
 * and the HUD.
 */
#include "app/PlaySceneDump.h"

#include <nlohmann/json.hpp>

#include "app/FocusDump.h"
#include "app/HeadlessDriver.h"
#include "app/PlayInspectors.h"
#include "app/ScreenPoints.h"
#include "app/StateDump.h"
#include "game/board/LLKManager.h"
#include "game/foundation/GameDefine.h"
#include "game/props/LLKUIProp.h"
#include "game/scene/GameLayer.h"
#include "game/scene/GameUI.h"

namespace app {

namespace {

nlohmann::json PlaySection() {
  nlohmann::json play = {{"kGameState", static_cast<int>(GameDefine::kGameState)},
                         {"kGameMode", static_cast<int>(GameDefine::kGameMode)},
                         {"kCurrentLevel", GameDefine::kCurrentLevel}};
  const GameLayer* root = GameLayer::GetInstance();
  // Outside the play scene the section has just the three global values; parts that do not exist
  // are left out, not set to null.
  if (root == nullptr)
    return play;
  play["root"] = GameLayerInspector::Root(*root);
  if (const LLKManager* board = root->mLLKManager.Get()) {
    play["board"] = LLKManagerInspector::Board(*board);
    if (const LLKUIProp* props = board->mLLKUIProp.Get()) {
      play["props"] = {{"mTipTimeIndex", props->mTipTimeIndex}, {"mIsTipPlayer", props->mIsTipPlayer}};
    }
  }
  if (const GameUI* hud = root->mGameUI.Get())
    play["hud"] = GameUIInspector::Hud(*hud);
  return play;
}

}  // namespace

void RegisterPlaySceneDump() {
  StateDump::AddSection("play", PlaySection);
  RegisterFocusDump();
  // Gives the driver the function that turns a cell's column and row into screen pixels.
  HeadlessDriver::SetCellLocator(CellOnScreen);
}

}  // namespace app

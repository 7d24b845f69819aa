/*
 * Turns a screen contact into an action on the board: the contact becomes a UI point, the board
 * gives the tile there, and that tile is selected, linked with the current selection or made the
 * new selection. The selection is held by the board, so no state is kept here between calls.
 * Outside GameState::kInGamePlay a contact is dropped before the board is looked up.
 */
#include "game/scene/LLKTouch.h"

#include "game/board/LLK.h"
#include "game/board/LLKManager.h"
#include "game/foundation/GameDefine.h"
#include "game/scene/GameLayer.h"
#include "platform/core/Log.h"
#include "toolkit/QZCanvas.h"

void LLKTouch::OnFirstFrame() {}

void LLKTouch::TapAt(const platform::Vec2& pVec) {
  constexpr int kBegan = 1;
  constexpr int kEnded = 3;
  TouchMove(pVec, kBegan);
  TouchMove(pVec, kEnded);
}

void LLKTouch::TouchMove(const platform::Vec2& pVec, int /*pState*/) {
  if (GameDefine::kGameState != GameState::kInGamePlay)
    return;
  GameLayer* layer = GameLayer::GetInstance();
  LLKManager* board = layer != nullptr ? layer->mLLKManager.Get() : nullptr;
  if (board == nullptr) {
    platform::Log::Error("LLKTouch: no board in the play scene; the touch is ignored.");
    return;
  }
  const platform::Vec3 point = QZCanvas::GetUIPointByScreenPoint({pVec.x, pVec.y, 0});
  LLK* touched = board->GetPropByTouch(point).Get();
  if (touched == nullptr || touched->mState == 0)
    return;
  LLK* selected = board->mSelectedLLK.Get();
  if (selected == nullptr) {
    board->SelectProp(touched);
    return;
  }
  // Moves arrive here too, so a finger resting on the selected tile would otherwise be tested for
  // a link with itself.
  if (touched == selected)
    return;
  // The path is drawn from the touched tile; the removal takes the selection first, which puts the combo
  // banner on the touched tile.
  if (board->IsClear(*touched, *selected, true)) {
    board->RemoveTwoLLK(selected, touched);
    return;
  }
  selected->CancelSelect();
  board->SelectProp(touched);
}

/*
 * Lets keys play the board by moving a cell cursor and turning a confirm into a tap at the cell's
 * place on the screen. OnFrame first hides the frame if a pointer was used, then reads the keys,
 * keeps mX and mY within the inner cells and has Place draw the frame there. What a tap does is
 * left to LLKTouch.
 */
#include "game/scene/LLKFocus.h"

#include <algorithm>

#include "game/board/LLK.h"
#include "game/board/LLKManager.h"
#include "game/foundation/GameDefine.h"
#include "game/scene/GameLayer.h"
#include "game/scene/LLKTouch.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "toolkit/QZCanvas.h"
#include "toolkit/QZFocusFrame.h"
#include "toolkit/QZKeys.h"

platform::Ref<LLKFocus> LLKFocus::pInstance;

void LLKFocus::OnCreate() {
  pInstance = this;
}

void LLKFocus::OnFrame() {
  if (mIsShow && QZKeys::IsPointerUsed()) {
    mIsShow = false;
    if (QZFocusFrame* frame = mFrame.Get())
      frame->Object().SetActive(false);
  }
  if (GameDefine::kGameState != GameState::kInGamePlay)
    return;
  const QZKeys::Move move = QZKeys::GetMove();
  const bool confirm = QZKeys::IsConfirm();
  if (move == QZKeys::Move::kNone && !confirm)
    return;
  GameLayer* layer = GameLayer::GetInstance();
  LLKManager* board = layer != nullptr ? layer->mLLKManager.Get() : nullptr;
  // With fewer than 3 columns or rows there is no inner cell, and std::clamp below would get an
  // upper bound under its lower one, which is undefined.
  if (board == nullptr || LLKManager::mMaxXNum < 3 || LLKManager::mMaxYNum < 3)
    return;
  // The first key just brings the cursor up; it neither moves it nor taps.
  if (!mIsShow) {
    Show(*board);
    Place(*board);
    return;
  }
  // Row 0 is the top of the board.
  switch (move) {
    case QZKeys::Move::kUp:
      --mY;
      break;
    case QZKeys::Move::kDown:
      ++mY;
      break;
    case QZKeys::Move::kLeft:
      --mX;
      break;
    case QZKeys::Move::kRight:
      ++mX;
      break;
    case QZKeys::Move::kNone:
      break;
  }
  // The outer ring stays out of reach: with 10 columns mX runs from 1 to 8.
  mX = std::clamp(mX, 1, LLKManager::mMaxXNum - 2);
  mY = std::clamp(mY, 1, LLKManager::mMaxYNum - 2);
  Place(*board);
  // When a move and a confirm arrive in the same frame, the move wins and nothing is tapped.
  if (move != QZKeys::Move::kNone || !confirm)
    return;
  if (LLKTouch* touch = layer->Object().GetComponent<LLKTouch>()) {
    touch->TapAt(CellOnScreen(*board));
  } else {
    platform::Log::Error("LLKFocus: no touch input on the play scene's root; the key does nothing.");
  }
}

void LLKFocus::Show(const LLKManager& pBoard) {
  mIsShow = true;
  if (const LLK* selected = pBoard.mSelectedLLK.Get()) {
    mX = selected->mX;
    mY = selected->mY;
    return;
  }
  mX = (LLKManager::mMaxXNum - 1) / 2;
  mY = (LLKManager::mMaxYNum - 1) / 2;
}

void LLKFocus::Place(LLKManager& pBoard) {
  if (!mFrame)
    mFrame = QZFocusFrame::Create(pBoard.Object());
  QZFocusFrame* frame = mFrame.Get();
  if (frame == nullptr)
    return;
  const platform::Vec3 cell = pBoard.GetPoint(mX, mY);
  // The distance between two neighbouring columns serves for both sides, so the frame is square.
  const float width = pBoard.GetPoint(1, 0).x - pBoard.GetPoint(0, 0).x;
  frame->ShowOn(&pBoard.Object(), cell, {width, width});
}

platform::Vec2 LLKFocus::CellOnScreen(const LLKManager& pBoard) const {
  const platform::SceneObject& node = pBoard.Object();
  // GetPoint is relative to the board, so the board's scale and then its position are applied to
  // reach canvas coordinates.
  const platform::Vec3 canvas = node.LocalPosition() + pBoard.GetPoint(mX, mY).Scaled(node.LocalScale());
  const platform::Vec3 screen = QZCanvas::GetScreenPointByUIPoint(canvas);
  return {screen.x, screen.y};
}

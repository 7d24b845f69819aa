#include "app/PlaySceneDump.h"

#include <nlohmann/json.hpp>

#include "app/HeadlessDriver.h"
#include "app/StateDump.h"
#include "game/board/LLK.h"
#include "game/board/LLKManager.h"
#include "game/foundation/GameDefine.h"
#include "game/props/LLKUIProp.h"
#include "game/scene/GameLayer.h"
#include "game/scene/GameUI.h"
#include "platform/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "toolkit/QZCanvas.h"

// Read access to the private state that the dump shows.
struct LLKManagerInspector {
  static nlohmann::json Board(const LLKManager& board) {
    nlohmann::json rows = nlohmann::json::array();
    for (int j = 0; j < LLKManager::mMaxYNum; ++j) {
      nlohmann::json row = nlohmann::json::array();
      for (int i = 0; i < LLKManager::mMaxXNum; ++i) {
        const bool inGrid =
            i < static_cast<int>(board.mState.size()) && j < static_cast<int>(board.mState[i].size());
        row.push_back(inGrid ? board.mState[i][j] : 0);
      }
      rows.push_back(row);
    }
    nlohmann::json tiles = nlohmann::json::array();
    for (const auto& tile : board.mLLKList) {
      if (tile)
        tiles.push_back({tile->mX, tile->mY, tile->mState});
    }
    auto ring = [](const platform::Ref<platform::SceneObject>& object) -> nlohmann::json {
      if (!object)
        return nullptr;
      const platform::Vec3 p = object->LocalPosition();
      return {{"active", object->ActiveSelf()}, {"position", {p.x, p.y, p.z}}};
    };
    return {{"mMaxXNum", LLKManager::mMaxXNum},
            {"mMaxYNum", LLKManager::mMaxYNum},
            {"grid", rows},
            {"tiles", tiles},
            {"selected", board.mSelectedLLK ? nlohmann::json{board.mSelectedLLK->mX, board.mSelectedLLK->mY}
                                            : nlohmann::json(nullptr)},
            {"mSelectCircle", ring(board.mSelectCircle)},
            {"mBlueCircle01", ring(board.mBlueCircle01)},
            {"mBlueCircle02", ring(board.mBlueCircle02)},
            {"mComboNum", board.mComboNum},
            {"mComboMaxNum", board.mComboMaxNum},
            {"mIsBeginComboIndex", board.mIsBeginComboIndex},
            {"mAutoRefreshNum", board.mAutoRefreshNum},
            {"kIsLoadOver", board.kIsLoadOver}};
  }
};

struct GameUIInspector {
  static nlohmann::json Hud(const GameUI& hud) {
    auto text = [](const platform::Ref<platform::Text>& t) { return t ? t->mText : std::string(); };
    return {{"mGameTimeIndex", hud.mGameTimeIndex},
            {"mProgressBarTimeIndex", hud.mProgressBarTimeIndex},
            {"fill", hud.mFill ? hud.mFill->mFillAmount : -1.0f},
            {"mRefreshPropNum", hud.mRefreshPropNum},
            {"mBombPropNum", hud.mBombPropNum},
            {"magnifiers", GameDefine::GetMagnifierNum()},
            {"mRefreshPropNumText", text(hud.mRefreshPropNumText)},
            {"mBombPropNumText", text(hud.mBombPropNumText)},
            {"mMagnifierPropNumText", text(hud.mMagnifierPropNumText)}};
  }
};

struct GameLayerInspector {
  static nlohmann::json Root(const GameLayer& root) {
    return {{"mStarsNum", root.mStarsNum}, {"mScore", root.mScore}, {"mIsWin", root.mIsWin}};
  }
};

namespace app {

namespace {

nlohmann::json PlaySection() {
  nlohmann::json play = {{"kGameState", static_cast<int>(GameDefine::kGameState)},
                         {"kGameMode", static_cast<int>(GameDefine::kGameMode)},
                         {"kCurrentLevel", GameDefine::kCurrentLevel}};
  const GameLayer* root = GameLayer::GetInstance();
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

// The centre of a board cell on screen: the cell's point on the board, lifted into the canvas space
// that holds the board, then converted to pixels.
std::optional<platform::Vec2> CellOnScreen(int column, int row) {
  const GameLayer* root = GameLayer::GetInstance();
  const LLKManager* board = root != nullptr ? root->mLLKManager.Get() : nullptr;
  if (board == nullptr || !board->IsLegal(column, row))
    return std::nullopt;
  const platform::SceneObject& node = board->Object();
  const platform::Vec3 cell = board->GetPoint(column, row);
  const platform::Vec3 canvas = node.LocalPosition() + cell.Scaled(node.LocalScale());
  const platform::Vec3 screen = QZCanvas::GetScreenPointByUIPoint(canvas);
  return platform::Vec2{screen.x, screen.y};
}

}  // namespace

void RegisterPlaySceneDump() {
  StateDump::AddSection("play", PlaySection);
  HeadlessDriver::SetCellLocator(CellOnScreen);
}

}  // namespace app

/*
 * Copies private fields of the play scene's classes into JSON without changing them. Each struct
 * takes a reference to one live object, so the caller has to check that it exists first;
 * references held inside that object are checked here. PlaySceneDump puts the results in the state
 * dump, and PageState picks single values out of them by key, so a renamed key has to be changed
 * there too.
 */
#pragma once

#include <nlohmann/json.hpp>

#include "game/board/LLK.h"
#include "game/board/LLKManager.h"
#include "game/foundation/GameDefine.h"
#include "game/scene/GameLayer.h"
#include "game/scene/GameUI.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// Read access to the play scene's private state, for the state dump and the self-playing demo. The game's
// classes name these as friends; they are defined here only, once for the whole program.

struct LLKManagerInspector {
  // The grid is written row by row, although mState is indexed by column first: mState[2][1] ends
  // up as grid[1][2].
  static nlohmann::json Board(const LLKManager& board) {
    nlohmann::json rows = nlohmann::json::array();
    for (int j = 0; j < LLKManager::mMaxYNum; ++j) {
      nlohmann::json row = nlohmann::json::array();
      for (int i = 0; i < LLKManager::mMaxXNum; ++i) {
        // The shared grid size and this board's mState may differ, so each index is checked; i
        // goes first, since mState[i] is read for the second test. Cells beyond mState are written
        // as 0.
        const bool inGrid =
            i < static_cast<int>(board.mState.size()) && j < static_cast<int>(board.mState[i].size());
        row.push_back(inGrid ? board.mState[i][j] : 0);
      }
      rows.push_back(row);
    }
    nlohmann::json tiles = nlohmann::json::array();
    for (const auto& tile : board.mLLKList) {
      // Empty references may remain in the list and are skipped, so a position in "tiles" is not a
      // position in mLLKList.
      if (tile)
        tiles.push_back({tile->mX, tile->mY, tile->mState});
    }
    // A ring without an object becomes null, which differs from one that exists but is inactive.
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

  // Automatic reshuffles of a dead board so far.
  static int AutoRefreshNum(const LLKManager& board) { return board.mAutoRefreshNum; }
};

struct GameUIInspector {
  static nlohmann::json Hud(const GameUI& hud) {
    // A missing text gives an empty string.
    auto text = [](const platform::Ref<platform::Text>& t) { return t ? t->mText : std::string(); };
    // "fill" is -1 when there is no fill image, so that it cannot be taken for an empty bar at 0.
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
    return {{"mStarsNum", root.mStarsNum},
            {"mScore", root.mScore},
            {"mIsWin", root.mIsWin},
            {"mIsNewBest", root.mIsNewBest}};
  }

  // The outcome of the level that has ended.
  static bool IsWin(const GameLayer& root) { return root.mIsWin; }
};

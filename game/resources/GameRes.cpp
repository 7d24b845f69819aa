/*
 * Loads the object templates into a map keyed by kind and makes scene objects by copying them.
 * InitObj fills the map and, from inside a load callback, tells the board to start once enough
 * templates are stored. CreateObject looks its kind up in the same map, so it yields nothing for a
 * kind that has not been loaded yet.
 */
#include "game/resources/GameRes.h"

#include <string>

#include "game/board/LLKManager.h"
#include "game/resources/QZLoader.h"
#include "game/scene/GameLayer.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace {

const char* const kTemplateFolder = "Assets/GameRes/GameRes/";

}  // namespace

platform::Ref<GameRes> GameRes::pInstance;

void GameRes::OnCreate() {
  pInstance = this;
}

GameRes* GameRes::GetInstance() {
  return pInstance.Get();
}

void GameRes::InitObj() {
  if (!mLoadObjectDic.empty()) {
    platform::Log::Error("GameRes: InitObj ran twice; the templates are already loaded.");
    return;
  }
  // Seven, not eight: the board is dealt inside the seventh template's callback, before ComboText loads.
  mTriggerNum = 7;
  // The enumerators must stay consecutive, with ComboText last: it is the one template not yet
  // stored when the board is dealt.
  for (int t = int(LoadObjectType::LLK); t <= int(LoadObjectType::ComboText); ++t) {
    const LoadObjectType type = LoadObjectType(t);
    const std::string name = LoadObjectTypeName(type);
    QZLoader::LoadAsync<platform::ObjectData>(
        kTemplateFolder + name, ".json", [this, type, name](std::shared_ptr<const platform::ObjectData> obj) {
          if (obj == nullptr) {
            platform::Log::Error("GameRes类代码60行   未找到： " + name);
            return;
          }
          mLoadObjectDic.emplace(type, std::move(obj));
          // Testing for equality deals the board once: the eighth template makes the count 8 and
          // passes by. If one of the first seven is missing, the deal waits for ComboText; if two
          // are missing, the count stops at 6 and no deal happens.
          if (static_cast<int>(mLoadObjectDic.size()) != mTriggerNum)
            return;
          GameLayer* layer = GameLayer::GetInstance();
          LLKManager* board = layer != nullptr ? layer->mLLKManager.Get() : nullptr;
          if (board == nullptr) {
            platform::Log::Error("GameRes: no board in the play scene to deal.");
            return;
          }
          board->InitFruitSprite();
        });
  }
}

platform::SceneObject* GameRes::CreateObject(LoadObjectType pType, const platform::Vec3& pPoint,
                                             const platform::Vec3& pScale, bool isUI,
                                             platform::SceneObject* parent) {
  const std::shared_ptr<const platform::ObjectData> data = GetObject(pType);
  if (data == nullptr) {
    platform::Log::Error("资源文件夹中没有此种物体: " + LoadObjectTypeName(pType));
    return nullptr;
  }
  platform::SceneObject* copy = Object().GetScene().Instantiate(*data);
  if (copy == nullptr)
    return nullptr;
  copy->SetLocalPosition(pPoint);
  copy->SetLocalRotation(platform::Quat::Identity());
  if (isUI) {
    copy->SetParent(parent, false);
    // The local position is given again now that the object has its parent. pScale applies to UI
    // objects only; a world object keeps its template's scale.
    copy->SetLocalPosition(pPoint);
    copy->SetLocalScale(pScale);
  } else if (parent == nullptr) {
    copy->SetParent(&Object(), false);
  }
  return copy;
}

std::shared_ptr<const platform::ObjectData> GameRes::GetObject(LoadObjectType pType) const {
  // Uses find because operator[] would insert an empty entry, and the map's size decides when the
  // board is dealt.
  const auto it = mLoadObjectDic.find(pType);
  return it != mLoadObjectDic.end() ? it->second : nullptr;
}

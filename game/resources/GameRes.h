#pragma once

#include <map>
#include <memory>

#include "game/resources/LoadObjectType.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/ObjectData.h"
#include "platform/core/Ref.h"

namespace platform {
class SceneObject;
}

// The play scene's object factory: preloads the scene's eight templates once and makes objects from
// them. Attached to the play scene's root.
class GameRes : public platform::Component {
 public:
  void OnCreate() override;

  // The factory of the current play scene, or nullptr.
  static GameRes* GetInstance();
  // Loads the eight templates; once seven are in, the board loads its fruit and deals. Call once.
  void InitObj();
  // A new object of the kind, or nullptr when its template is missing. A UI object goes under parent
  // at local position pPoint with local scale pScale; a world object is placed at pPoint.
  platform::SceneObject* CreateObject(LoadObjectType pType, const platform::Vec3& pPoint,
                                      const platform::Vec3& pScale, bool isUI, platform::SceneObject* parent);

  // The factory of the current play scene; a new factory takes over.
  static platform::Ref<GameRes> pInstance;

 private:
  std::shared_ptr<const platform::ObjectData> GetObject(LoadObjectType pType) const;

  std::map<LoadObjectType, std::shared_ptr<const platform::ObjectData>> mLoadObjectDic;
  // Number of stored templates at which the board is dealt.
  int mTriggerNum = 0;
};

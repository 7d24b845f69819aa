#pragma once

#include <vector>

#include "game/resources/LoadObjectType.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace platform {
class SceneObject;
}

// A particle effect holder that the game never fills; kept as an extension point.
class QZParticle {
 public:
  // The particle system's object; nothing sets it.
  platform::Ref<platform::SceneObject> particleSys;
  std::vector<platform::Vec3> particles;
  float mTimeIndex = 0;

  // Makes no effect and returns nullptr.
  static platform::SceneObject* CreateParticle(LoadObjectType pType, const platform::Vec3& pVec);
};

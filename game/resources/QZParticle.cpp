/*
 * A stub whose result is nullptr whatever kind or position is passed.
 */
#include "game/resources/QZParticle.h"

platform::SceneObject* QZParticle::CreateParticle(LoadObjectType /*pType*/, const platform::Vec3& /*pVec*/) {
  return nullptr;
}

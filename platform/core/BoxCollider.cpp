/*
 * Takes the box's size from settings and has Physics forget the collider on destruction.
 */
#include "platform/core/BoxCollider.h"

#include "platform/core/Physics.h"

namespace platform {

void BoxCollider::Configure(const Settings& settings) {
  mSize = settings.GetVec2("size", mSize);
}

void BoxCollider::OnDestroy() {
  Physics::ForgetCollider(*this);
}

}  // namespace platform

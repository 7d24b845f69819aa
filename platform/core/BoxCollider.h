#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

// An axis-aligned box that other colliders can be told to ignore (see Physics). Nothing is simulated.
class BoxCollider : public Component {
 public:
  void Configure(const Settings& settings) override;
  // Drops every ignore pair this collider is part of.
  void OnDestroy() override;

  // Width and height in the object's local units.
  const Vec2& Size() const { return mSize; }
  void SetSize(const Vec2& size) { mSize = size; }

 private:
  Vec2 mSize{1, 1};
};

}  // namespace platform

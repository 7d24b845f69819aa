#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Sprite.h"

namespace platform {

// A sprite-shaped mask in world space. It is not drawn; the toolkit places objects by its bounds.
//
// Settings: "sprite" (resource path).
class SpriteMask : public Component {
 public:
  void Configure(const Settings& settings) override;

  // The sprite's own size in world units, without any object scale; zero without a sprite.
  Vec2 Bounds() const;

  std::shared_ptr<const Sprite> mSprite;
};

}  // namespace platform

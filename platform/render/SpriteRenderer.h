#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Sprite.h"

namespace platform {

// A sprite in world space, centred on its object and tinted by a colour, drawn through the main camera
// below the UI. One world unit is one pixel of the sprite.
//
// Settings: "sprite" (resource path), "color".
class SpriteRenderer : public Component {
 public:
  void Configure(const Settings& settings) override;

  // The sprite's own size in world units, without any object scale; zero without a sprite.
  Vec2 Bounds() const;

  std::shared_ptr<const Sprite> mSprite;
  Color mColor;
};

}  // namespace platform

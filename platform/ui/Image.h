#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Sprite.h"

namespace platform {

// A UI picture: a sprite tinted by a colour, drawn centred on its object at its authored size in canvas
// units. A fill amount below 1 shows only the left part (time bars).
//
// Settings: "sprite" (resource path), "size" [w, h] (without it, the sprite's own size), "color",
// "fill" (0 … 1), "catchPointer" (bool). Without a sprite the image is a plain rectangle in its colour.
class Image : public Component {
 public:
  void Configure(const Settings& settings) override;

  std::shared_ptr<const Sprite> mSprite;
  Color mColor;
  float mFillAmount = 1;
  Vec2 mSize{100, 100};
  // Whether the image takes pointer events (and so blocks what lies beneath it).
  bool mCatchPointer = true;
};

}  // namespace platform

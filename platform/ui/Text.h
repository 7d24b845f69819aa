#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/TextAlign.h"

namespace platform {

// A UI text: a UTF-8 string drawn in the game's font at a size in canvas units, aligned within a box
// centred on its object. Text never catches pointer events.
//
// Settings: "text", "fontSize", "color", "align" ("left" | "center" | "right"), "size" [w, h].
class Text : public Component {
 public:
  void Configure(const Settings& settings) override;

  std::string mText;
  float mFontSize = 24;
  Color mColor;
  TextAlign mAlign = TextAlign::kCenter;
  Vec2 mSize{200, 40};
};

}  // namespace platform

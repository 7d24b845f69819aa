#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

// Marks its object's subtree as the content of a scrolling list shown through a viewport: the content
// moves as one with the object's position, so a renderer that keeps its picture may shift the viewport's
// pixels by the movement and draw again only what came into view or changed. It does so only while the
// content's opaque pictures cover the whole viewport; anything else the list shows is drawn as usual.
class ScrollView : public Component {
 public:
  // The viewport in canvas units: its centre and size.
  Vec2 mViewportCentre;
  Vec2 mViewportSize;
};

}  // namespace platform

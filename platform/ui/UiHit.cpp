/*
 * Answers from the current engine's scene and screen size, through the node list that drawing uses
 * and the hit test that pointer events use.
 */
#include "platform/ui/UiHit.h"

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiEventSystem.h"

namespace platform {

std::optional<UiNode> UiHit::Find(const SceneObject& object) {
  for (const UiNode& node : UiNode::Collect(Engine::Current().GetScene())) {
    if (node.object == &object)
      return node;
  }
  return std::nullopt;
}

SceneObject* UiHit::ReceiverAt(const Vec2& canvasPoint) {
  Engine& engine = Engine::Current();
  const int width = engine.ScreenWidth();
  const int height = engine.ScreenHeight();
  // HitTest takes screen pixels and converts them back with the same size.
  const Vec2 screen = Canvas::CanvasToScreen(canvasPoint, width, height);
  return UiEventSystem::Receiver(UiEventSystem::HitTest(engine.GetScene(), screen, width, height));
}

}  // namespace platform

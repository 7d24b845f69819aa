/*
 * Both lookups return a pixel position or an empty optional, never a default point. An object's
 * position comes from the UI nodes collected across the scene, while a board cell's is computed
 * from the board's own transform.
 */
#include "app/ScreenPoints.h"

#include "game/board/LLKManager.h"
#include "game/scene/GameLayer.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiNode.h"
#include "toolkit/QZCanvas.h"

namespace app {

std::optional<platform::Vec2> ObjectOnScreen(const platform::Scene& scene, const std::string& path,
                                             std::string& whyNot) {
  const platform::SceneObject* target = scene.FindByPath(path);
  if (target == nullptr) {
    whyNot = "no object '" + path + "'";
    return std::nullopt;
  }
  for (const platform::UiNode& node : platform::UiNode::Collect(scene)) {
    if (node.object == target)
      return platform::Canvas::CanvasToScreen(node.position);
  }
  whyNot = "object '" + path + "' is not shown on a canvas";
  return std::nullopt;
}

// The cell's point on the board, lifted into the canvas space that holds the board, then converted to
// pixels.
std::optional<platform::Vec2> CellOnScreen(int column, int row) {
  const GameLayer* root = GameLayer::GetInstance();
  // The checks run left to right, so IsLegal is reached only with a live board.
  const LLKManager* board = root != nullptr ? root->mLLKManager.Get() : nullptr;
  if (board == nullptr || !board->IsLegal(column, row))
    return std::nullopt;
  const platform::SceneObject& node = board->Object();
  const platform::Vec3 cell = board->GetPoint(column, row);
  // Scale applies before the offset: with the board at x = 10 and scale 0.5, a cell at x = 40
  // lands at 10 + 40 * 0.5 = 30.
  const platform::Vec3 canvas = node.LocalPosition() + cell.Scaled(node.LocalScale());
  const platform::Vec3 screen = QZCanvas::GetScreenPointByUIPoint(canvas);
  return platform::Vec2{screen.x, screen.y};
}

}  // namespace app

/*
 * Reads a sprite and its tint from settings and reports the sprite's pixel size as its bounds.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"

namespace platform {

void SpriteRenderer::Configure(const Settings& settings) {
  const std::string path = settings.GetString("sprite", "");
  if (!path.empty()) {
    // Without a current engine nothing is loaded, so the path ends in the error below.
    mSprite = Engine::HasCurrent() ? Resources::LoadSprite(path) : nullptr;
    if (!mSprite) {
      Log::Error("SpriteRenderer on '" + Object().PathName() + "': sprite '" + path + "' was not found.");
    }
  }
  // The present colour is passed as the fallback.
  mColor = settings.GetColor("color", mColor);
}

Vec2 SpriteRenderer::Bounds() const {
  if (!mSprite)
    return {};
  return {static_cast<float>(mSprite->width), static_cast<float>(mSprite->height)};
}

}  // namespace platform

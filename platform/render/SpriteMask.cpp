/*
 * Loads the mask's sprite from its settings and gives the sprite's pixel size as the bounds, which
 * are zero while there is no sprite.
 */
#include "platform/render/SpriteMask.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"

namespace platform {

void SpriteMask::Configure(const Settings& settings) {
  const std::string path = settings.GetString("sprite", "");
  // With no path given, a sprite already set stays and nothing is logged.
  if (path.empty())
    return;
  mSprite = Engine::HasCurrent() ? Resources::LoadSprite(path) : nullptr;
  if (!mSprite)
    Log::Error("SpriteMask on '" + Object().PathName() + "': sprite '" + path + "' was not found.");
}

Vec2 SpriteMask::Bounds() const {
  if (!mSprite)
    return {};
  return {static_cast<float>(mSprite->width), static_cast<float>(mSprite->height)};
}

}  // namespace platform

/*
 * Reads an image's settings over the values it already holds, loading the sprite first because its
 * pixel size stands in for a missing "size".
 */
#include "platform/ui/Image.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"

namespace platform {

void Image::Configure(const Settings& settings) {
  const std::string path = settings.GetString("sprite", "");
  if (!path.empty()) {
    // Without a current engine nothing is loaded, and the sprite is logged as not found.
    mSprite = Engine::HasCurrent() ? Resources::LoadSprite(path) : nullptr;
    if (!mSprite)
      Log::Error("Image on '" + Object().PathName() + "': sprite '" + path + "' was not found.");
  }
  if (settings.Has("size")) {
    mSize = settings.GetVec2("size", mSize);
  } else if (mSprite) {
    // Taken one canvas unit per sprite pixel.
    mSize = {static_cast<float>(mSprite->width), static_cast<float>(mSprite->height)};
  }
  mColor = settings.GetColor("color", mColor);
  mFillAmount = std::clamp(settings.GetFloat("fill", mFillAmount), 0.0f, 1.0f);
  mCatchPointer = settings.GetBool("catchPointer", mCatchPointer);
}

}  // namespace platform

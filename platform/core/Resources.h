#pragma once

#include <memory>
#include <string>

#include "platform/core/AudioClip.h"
#include "platform/core/ObjectData.h"
#include "platform/core/Sprite.h"

namespace platform {

// The current engine's resource cache for game code; see ResourceCache for how paths become files.
class Resources {
 public:
  static std::shared_ptr<const Sprite> LoadSprite(const std::string& path);
  static std::shared_ptr<const ObjectData> LoadTemplate(const std::string& path);
  static std::shared_ptr<const AudioClip> LoadClip(const std::string& path);
};

}  // namespace platform

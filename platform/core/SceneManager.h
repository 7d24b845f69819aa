#pragma once

#include <string>
#include <string_view>

#include "platform/core/ObjectData.h"

namespace platform {

class SceneObject;

// Scene-level operations for game code, on the current engine's scene.
class SceneManager {
 public:
  // Replaces the current scene by the named one at the end of the frame.
  static void LoadScene(const std::string& name);
  static const std::string& ActiveSceneName();
  // The first object with this name anywhere in the scene, or nullptr.
  static SceneObject* Find(std::string_view name);
  static SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
  static SceneObject* Instantiate(const ObjectData& data, SceneObject* parent = nullptr);
};

}  // namespace platform

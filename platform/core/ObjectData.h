#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Settings.h"

namespace platform {

// One component entry of a scene or template file: its registered type name and its settings.
struct ComponentData {
  std::string type;
  // Every key of the component entry except "type".
  Settings settings;
};

// One object of a scene or template file with its subtree; a template is one such tree.
//
// File format (JSON):
//   {"name": "Board", "active": true, "position": [0, 0, 0], "scale": [1, 1, 1], "rotation": [0, 0, 90],
//    "persistent": false, "components": [{"type": "Image", "sprite": "Assets/...", ...}],
//    "children": [ ...objects... ]}
// Every key but "name" is optional; "rotation" holds Euler angles in degrees.
struct ObjectData {
  std::string name;
  bool active = true;
  bool persistent = false;
  Vec3 position;
  Vec3 scale{1, 1, 1};
  Vec3 rotation;
  std::vector<ComponentData> components;
  std::vector<ObjectData> children;

  // Reads one object tree; on malformed input returns nothing and sets the error text, which starts with
  // the failing object's path ("GameLayer/TopUI: children must be an array"). Unknown keys are ignored.
  static std::optional<ObjectData> Parse(const nlohmann::json& json, std::string& error);
};

// A scene file: {"name": "Menu", "objects": [ ...objects... ]}; both keys are optional.
struct SceneData {
  std::string name;
  std::vector<ObjectData> objects;

  static std::optional<SceneData> Parse(const nlohmann::json& json, std::string& error);
};

}  // namespace platform

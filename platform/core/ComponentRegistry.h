#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace platform {

// Maps the component type names used in scene and template files to factories.
class ComponentRegistry {
 public:
  using Factory = std::function<std::shared_ptr<Component>()>;

  template <typename T>
  static void Register(const std::string& name) {
    Register(name, [] { return std::make_shared<T>(); });
  }
  static void Register(const std::string& name, Factory factory);
  // A new component of the named type, or nullptr when the name is unknown.
  static std::shared_ptr<Component> Create(const std::string& name);
  static bool IsRegistered(const std::string& name);
  static std::vector<std::string> Names();

 private:
  static std::map<std::string, Factory>& Factories();
};

}  // namespace platform

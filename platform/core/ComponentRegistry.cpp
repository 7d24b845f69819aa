/*
 * Keeps one process-wide table from type name to factory, which registration fills and creation
 * looks up by exact name.
 */
#include "platform/core/ComponentRegistry.h"

namespace platform {

std::map<std::string, ComponentRegistry::Factory>& ComponentRegistry::Factories() {
  // Built on the first call, so registrations made during static initialization of other source
  // files find it ready.
  static std::map<std::string, Factory> factories;
  return factories;
}

void ComponentRegistry::Register(const std::string& name, Factory factory) {
  // A second registration under the same name replaces the first.
  Factories()[name] = std::move(factory);
}

std::shared_ptr<Component> ComponentRegistry::Create(const std::string& name) {
  const auto it = Factories().find(name);
  return it != Factories().end() ? it->second() : nullptr;
}

bool ComponentRegistry::IsRegistered(const std::string& name) {
  return Factories().count(name) > 0;
}

std::vector<std::string> ComponentRegistry::Names() {
  std::vector<std::string> names;
  for (const auto& [name, factory] : Factories())
    names.push_back(name);
  return names;
}

}  // namespace platform

/*
 * Turns a component's dynamic type into a readable name, and passes its routine and removal
 * requests to the current engine and the owning object. Once the destroyed flag is set, starting a
 * routine or destroying again does nothing.
 */
#include "platform/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace platform {

std::string Component::TypeName() const {
  const char* mangled = typeid(*this).name();
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                   std::free);
  std::string name = status == 0 && demangled ? demangled.get() : mangled;
  const std::size_t colon = name.rfind("::");
  // Drops the namespace, so that "game::Board" becomes "Board".
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

void Component::StartRoutine(Routine routine) {
  if (mDestroyed)
    return;
  Engine::Current().GetRoutines().Start(*this, std::move(routine));
}

void Component::StopAllRoutines() {
  Engine::Current().GetRoutines().StopAll(*this);
}

void Component::Destroy() {
  if (mDestroyed)
    return;
  // Removal from the object may drop the last owning pointer; this one keeps the component alive
  // until the method returns.
  std::shared_ptr<Component> keepAlive = shared_from_this();
  CallHook(*this, "OnDestroy", &Component::OnDestroy);
  mDestroyed = true;
  if (mObject != nullptr)
    mObject->RemoveComponent(*this);
}

}  // namespace platform

/*
 * Registers engine component types by name, the presentation ones through their own function, then
 * the audio source and the box collider.
 */
#include "platform/EngineComponents.h"

#include "platform/BoxCollider.h"
#include "platform/ComponentRegistry.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/PresentationComponents.h"

namespace platform {

void RegisterEngineComponents() {
  RegisterPresentationComponents();
  ComponentRegistry::Register<AudioSource>("AudioSource");
  ComponentRegistry::Register<BoxCollider>("BoxCollider");
}

}  // namespace platform

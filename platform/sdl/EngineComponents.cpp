/*
 * Fills the component registry: the presentation components through their own function first, then
 * the audio source and box collider by name.
 */
#include "platform/sdl/EngineComponents.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/BoxCollider.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/ui/PresentationComponents.h"

namespace platform {

void RegisterEngineComponents() {
  RegisterPresentationComponents();
  ComponentRegistry::Register<AudioSource>("AudioSource");
  ComponentRegistry::Register<BoxCollider>("BoxCollider");
}

}  // namespace platform

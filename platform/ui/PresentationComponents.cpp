/*
 * Ties each drawing and UI component type to the string it is created by in the ComponentRegistry.
 */
#include "platform/ui/PresentationComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteMask.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"

namespace platform {

// Scene and template files spell these strings, so they have to stay as they are when a class is
// renamed.
void RegisterPresentationComponents() {
  ComponentRegistry::Register<Canvas>("Canvas");
  ComponentRegistry::Register<Image>("Image");
  ComponentRegistry::Register<Text>("Text");
  ComponentRegistry::Register<Button>("Button");
  ComponentRegistry::Register<ScrollView>("ScrollView");
  ComponentRegistry::Register<Camera>("Camera");
  ComponentRegistry::Register<SpriteRenderer>("SpriteRenderer");
  ComponentRegistry::Register<SpriteMask>("SpriteMask");
}

}  // namespace platform

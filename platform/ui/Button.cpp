#include "platform/ui/Button.h"

#include "platform/core/Guard.h"
#include "platform/core/SceneObject.h"

namespace platform {

void Button::Configure(const Settings& settings) {
  mInteractable = settings.GetBool("interactable", mInteractable);
}

void Button::OnPointerDown(const PointerEvent&) {
  mPressed = mInteractable;
}

void Button::OnPointerUp(const PointerEvent&) {
  const bool wasPressed = mPressed;
  mPressed = false;
  if (wasPressed)
    Click();
}

// Leaving the button cancels the press, so a release elsewhere is no click.
void Button::OnPointerExit(const PointerEvent&) {
  mPressed = false;
}

void Button::AddClickListener(std::function<void()> listener) {
  if (listener)
    mClickListeners.push_back(std::move(listener));
}

void Button::Click() {
  if (!mInteractable || IsDestroyed())
    return;
  ++mClickCount;
  // A listener may add listeners or destroy the button; run the ones present at the click.
  const std::vector<std::function<void()>> listeners = mClickListeners;
  // Named up front: a listener may destroy the object before a later one fails.
  const std::string where = "A click listener of the button on '" + Object().PathName() + "'";
  for (const auto& listener : listeners) {
    RunGuarded(listener, [&where] { return where; });
  }
}

}  // namespace platform

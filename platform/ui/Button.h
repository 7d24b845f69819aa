#pragma once

#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/PointerHandler.h"

namespace platform {

// A clickable control: a click is a press and a release both on this object. Listeners run in the
// order they were added; an exception in one is logged and the others still run.
//
// Settings: "interactable" (bool).
class Button : public Component, public PointerHandler {
 public:
  void Configure(const Settings& settings) override;
  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  void OnPointerExit(const PointerEvent& event) override;

  void AddClickListener(std::function<void()> listener);
  // Delivers a click as if the player had pressed and released the button.
  void Click();

  // Clicks delivered so far; the state dump shows it.
  int ClickCount() const { return mClickCount; }

  bool mInteractable = true;

 private:
  int mClickCount = 0;
  std::vector<std::function<void()>> mClickListeners;
  bool mPressed = false;
};

}  // namespace platform

#pragma once

#include "platform/core/Component.h"
#include "platform/ui/PointerHandler.h"
#include "toolkit/ButtonType.h"

// A pointer-event component that takes its number from its object's name ("12" holds 12; names that
// are empty or begin with '0' hold 0). Its pointer hooks do nothing.
class QZButton : public platform::Component, public platform::PointerHandler {
 public:
  void OnFirstFrame() override;
  void OnPointerDown(const platform::PointerEvent& eventData) override;
  void OnPointerUp(const platform::PointerEvent& eventData) override;
  void OnPointerEnter(const platform::PointerEvent& eventData) override;
  void OnPointerExit(const platform::PointerEvent& eventData) override;

  ButtonType mButtonType{};
};

#include "toolkit/QZButton.h"

#include <exception>
#include <string>

#include "game/foundation/GameDefine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

void QZButton::OnFirstFrame() {
  try {
    mButtonType = ButtonType(GameDefine::GetIntByString(Object().Name()));
  } catch (const std::exception& e) {
    // Names of pointer buttons are expected to be numbers; any other name keeps the number 0.
    platform::Log::Error("QZButton on '" + Object().PathName() +
                         "' has a name that is not a number: " + e.what());
  }
}

void QZButton::OnPointerDown(const platform::PointerEvent&) {}

void QZButton::OnPointerUp(const platform::PointerEvent&) {}

void QZButton::OnPointerEnter(const platform::PointerEvent&) {}

void QZButton::OnPointerExit(const platform::PointerEvent&) {}

/*
 * Reports the focused board cell and button as JSON, through a builder function handed to
 * StateDump.
 */
#include "app/FocusDump.h"

#include <nlohmann/json.hpp>

#include "app/StateDump.h"
#include "game/scene/LLKFocus.h"
#include "platform/core/SceneObject.h"
#include "toolkit/QZKeyFocus.h"

namespace app {

namespace {

nlohmann::json FocusSection() {
  // Both keys start as null, so they are present even without a visible cursor or a highlighted
  // button.
  nlohmann::json focus = {{"cursor", nullptr}, {"highlight", nullptr}};
  if (const LLKFocus* cursor = LLKFocus::pInstance.Get(); cursor != nullptr && cursor->mIsShow)
    focus["cursor"] = {cursor->mX, cursor->mY};
  if (const QZKeyFocus* panel = QZKeyFocus::pCurrent.Get()) {
    if (const platform::SceneObject* button = panel->Highlighted())
      focus["highlight"] = button->PathName();
  }
  return focus;
}

}  // namespace

void RegisterFocusDump() {
  StateDump::AddSection("focus", FocusSection);
}

}  // namespace app

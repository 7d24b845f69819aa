#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class SceneObject;
}

// The pause panel: resume, play the level again, or back to the menu.
class GamePause : public platform::Component {
 public:
  // Sets up the three buttons and their captions.
  void OnFirstFrame() override;

 private:
  void ClickButton(int pID);
  // Key and pad play over the buttons; back resumes.
  void InitKeyFocus(std::vector<platform::Ref<platform::SceneObject>> pButtons);
};

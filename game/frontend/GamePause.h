#pragma once

#include "platform/Component.h"

// The pause panel: resume, play the level again, or back to the menu.
class GamePause : public platform::Component {
 public:
  // Sets up the three buttons and their captions.
  void OnFirstFrame() override;

 private:
  void ClickButton(int pID);
};

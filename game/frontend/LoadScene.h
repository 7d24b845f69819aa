#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Text;
}

// The start-up scene's root: fits the background to the screen, waits a moment and opens the menu.
class LoadScene : public platform::Component {
 public:
  // Fits the background, then starts the wait that leads to the menu.
  void OnFirstFrame() override;

  // The text of "NumText"; nothing writes to it.
  platform::Ref<platform::Text> mNumText;

 private:
  void FixedBk();
  void LoadMenu();
};

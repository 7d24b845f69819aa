#pragma once

#include "platform/core/Component.h"

// The menu's two page buttons beside the sound switch: "Button/MapButton" opens the level map and
// "Button/DailyButton" the daily puzzle. They sleep whenever the menu's own buttons do.
class MenuPanels : public platform::Component {
 public:
  void OnCreate() override;
  // Once the menu has drawn its first frames, reads the level map's pictures while it waits.
  void OnFrame() override;

  // Callback of the two buttons: 1 the level map, 2 the daily puzzle.
  void ClickPage(int pID);

  static constexpr int kMapButton = 1;
  static constexpr int kDailyButton = 2;

 private:
  int mFrames = 0;
};

#include "game/frontend/MenuPanels.h"

#include <string>

#include "game/foundation/DailyPuzzle.h"
#include "game/frontend/DailyPanel.h"
#include "game/frontend/LevelMap.h"
#include "game/frontend/MainMenu.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "toolkit/QZActionUI.h"

void MenuPanels::OnCreate() {
  // Whatever is played from this menu is a mode's level until the daily puzzle is chosen again.
  DailyPuzzle::End();
  const platform::Ref<MenuPanels> self(this);
  for (const auto& [path, id] :
       {std::pair{"Button/MapButton", kMapButton}, std::pair{"Button/DailyButton", kDailyButton}}) {
    platform::SceneObject* button = Object().Find(path);
    QZActionUI* ui = button != nullptr ? button->GetComponent<QZActionUI>() : nullptr;
    if (ui == nullptr) {
      platform::Log::Error(std::string("MenuPanels: no button '") + path + "' with a QZActionUI under '" +
                           Object().PathName() + "'.");
      continue;
    }
    ui->InitButton(QZCallBack([self](int pID) {
                     if (MenuPanels* panels = self.Get())
                       panels->ClickPage(pID);
                   }),
                   id, true);
  }
}

void MenuPanels::OnFrame() {
  // Half a second at 60 frames a second: the menu's own start is not slowed.
  constexpr int kPrepareAtFrame = 30;
  if (mFrames < kPrepareAtFrame && ++mFrames == kPrepareAtFrame)
    LevelMap::Prepare();
}

void MenuPanels::ClickPage(int pID) {
  const MainMenu* menu = MainMenu::GetIntance();
  if (menu == nullptr || !menu->IsAbleClickButton())
    return;
  if (pID == kMapButton)
    LevelMap::Open();
  else if (pID == kDailyButton)
    DailyPanel::Open();
}

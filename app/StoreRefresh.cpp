/*
 * Re-reads the sound state first, so that the steps after it work from the stored value, then
 * updates whichever of the menu and the HUD currently exists.
 */
#include "app/StoreRefresh.h"

#include "game/foundation/GameDefine.h"
#include "game/frontend/MainMenu.h"
#include "game/resources/SoundManager.h"
#include "game/scene/GameLayer.h"
#include "game/scene/GameUI.h"

namespace app {

void ShowStoredValuesAgain() {
  SoundManager::ReadSoundState();
  if (!SoundManager::mIsAblePlayEffect)
    SoundManager::StopAllSound();
  if (MainMenu* menu = MainMenu::pIntance.Get())
    menu->UpdateSoundSprite();
  if (GameLayer* layer = GameLayer::GetInstance()) {
    if (GameUI* ui = layer->mGameUI.Get())
      ui->UpdateMagnifierNumText(GameDefine::GetMagnifierNum());
  }
}

}  // namespace app

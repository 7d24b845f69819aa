/*
 * Fills the platform's component registry with the game's own classes, so that a component named
 * by a string in scene or template data can become an object of the matching type. A single
 * function does it in one pass, without conditions or a result. It has to run before a scene that
 * uses these names is loaded, and whether the engine object exists yet makes no difference: the
 * benchmarks call it both before and after making one.
 */
#include "game/GameComponents.h"

#include "game/board/ComboText.h"
#include "game/board/LLK.h"
#include "game/board/LLKManager.h"
#include "game/frontend/DailyDay.h"
#include "game/frontend/DailyPanel.h"
#include "game/frontend/GameOver.h"
#include "game/frontend/GamePause.h"
#include "game/frontend/GameTextLabel.h"
#include "game/frontend/GameWordImage.h"
#include "game/frontend/LevelMap.h"
#include "game/frontend/LoadScene.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/MenuPanels.h"
#include "game/props/LLKUIProp.h"
#include "game/resources/GameRes.h"
#include "game/scene/A_Touch.h"
#include "game/scene/GameLayer.h"
#include "game/scene/GameUI.h"
#include "game/scene/LLKTouch.h"
#include "game/scene/UIScale.h"
#include "platform/core/ComponentRegistry.h"
#include "toolkit/Bezier.h"
#include "toolkit/NetTime.h"
#include "toolkit/QZActionUI.h"
#include "toolkit/QZAnimate.h"
#include "toolkit/QZButton.h"
#include "toolkit/QZFlicker.h"
#include "toolkit/QZFrameRate.h"
#include "toolkit/QZPullCurtain.h"
#include "toolkit/TestLabel.h"

// The benchmarks call this again for each scene they set up within one process, so registering a
// name a second time has to stay harmless.
void RegisterGameComponents() {
  // The string is the key that data files use, and the compiler does not check it against the type
  // beside it. When a class is renamed, either the string stays as it is or the files that name it
  // change too.
  platform::ComponentRegistry::Register<GameLayer>("GameLayer");
  platform::ComponentRegistry::Register<GameUI>("GameUI");
  platform::ComponentRegistry::Register<UIScale>("UIScale");
  platform::ComponentRegistry::Register<A_Touch>("A_Touch");
  platform::ComponentRegistry::Register<LLKTouch>("LLKTouch");
  platform::ComponentRegistry::Register<GameRes>("GameRes");
  platform::ComponentRegistry::Register<LLKManager>("LLKManager");
  platform::ComponentRegistry::Register<LLK>("LLK");
  platform::ComponentRegistry::Register<LLKUIProp>("LLKUIProp");
  platform::ComponentRegistry::Register<ComboText>("ComboText");
  platform::ComponentRegistry::Register<LoadScene>("LoadScene");
  platform::ComponentRegistry::Register<MainMenu>("MainMenu");
  platform::ComponentRegistry::Register<MenuPanels>("MenuPanels");
  platform::ComponentRegistry::Register<LevelMap>("LevelMap");
  platform::ComponentRegistry::Register<DailyPanel>("DailyPanel");
  platform::ComponentRegistry::Register<DailyDay>("DailyDay");
  platform::ComponentRegistry::Register<GameOver>("GameOver");
  platform::ComponentRegistry::Register<GamePause>("GamePause");
  platform::ComponentRegistry::Register<GameTextLabel>("GameTextLabel");
  platform::ComponentRegistry::Register<GameWordImage>("GameWordImage");
  platform::ComponentRegistry::Register<QZAnimate>("QZAnimate");
  platform::ComponentRegistry::Register<QZActionUI>("QZActionUI");
  platform::ComponentRegistry::Register<QZButton>("QZButton");
  platform::ComponentRegistry::Register<QZPullCurtain>("QZPullCurtain");
  platform::ComponentRegistry::Register<QZFlicker>("QZFlicker");
  platform::ComponentRegistry::Register<QZFrameRate>("QZFrameRate");
  platform::ComponentRegistry::Register<Bezier>("Bezier");
  platform::ComponentRegistry::Register<NetTime>("NetTime");
  platform::ComponentRegistry::Register<TestLabel>("TestLabel");
}

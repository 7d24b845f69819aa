#include "game/frontend/LoadScene.h"

#include "game/foundation/GameDefine.h"
#include "platform/core/Log.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/ui/Text.h"

namespace {

// The background is laid out this wide for a canvas 600 units high.
constexpr float kBkWidth = 338;
constexpr float kCanvasHeight = 600;

}  // namespace

void LoadScene::OnFirstFrame() {
  FixedBk();
  mNumText = Object().GetComponentAt<platform::Text>("NumText");
  LoadMenu();
}

void LoadScene::FixedBk() {
  platform::SceneObject* bk = Object().Find("Bk");
  if (bk == nullptr) {
    platform::Log::Error("LoadScene: no background 'Bk' under '" + Object().PathName() + "'.");
    return;
  }
  const float canvasWidth = static_cast<float>(platform::Screen::Width()) * kCanvasHeight /
                            static_cast<float>(platform::Screen::Height());
  const float a = canvasWidth / kBkWidth;
  bk->SetLocalScale(a > 1 ? GameDefine::kScaleOne * a : GameDefine::kScaleOne);
}

void LoadScene::LoadMenu() {
  // The first menu of a process opens without a curtain, so the menu is loaded directly.
  StartRoutine(platform::Routine().Wait(0.1).Then([] { platform::SceneManager::LoadScene("Menu"); }));
}

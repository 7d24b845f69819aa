/*
 * Wires the three buttons of the panel once, on its first frame, and sends each press through
 * ClickButton by the button's number. The buttons that were found also go to the key focus, whose
 * back action presses button 1, so resuming by touch, key or back takes the same path. Callbacks
 * hold Refs and check them, since the panel can be destroyed before they run.
 */
#include "game/frontend/GamePause.h"

#include <memory>
#include <string>
#include <vector>

#include "game/foundation/GameDefine.h"
#include "game/resources/QZLoader.h"
#include "game/scene/GameLayer.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/ui/Image.h"
#include "toolkit/QZActionUI.h"
#include "toolkit/QZKeyFocus.h"
#include "toolkit/QZPullCurtain.h"

namespace {

const char* const kCaptionPath = "Assets/GameRes/Sprite/Res1/P_Word0";

}  // namespace

void GamePause::OnFirstFrame() {
  const float r = platform::Screen::Aspect();
  const platform::Ref<GamePause> self(this);
  std::vector<platform::Ref<platform::SceneObject>> buttons;
  for (int n = 1; n <= 3; ++n) {
    const std::string name = std::to_string(n);
    platform::SceneObject* button = Object().Find(name);
    if (button == nullptr) {
      platform::Log::Error("GamePause: the panel '" + Object().PathName() + "' has no button '" + name +
                           "'.");
      // The panel stays usable with the buttons it does have; a missing one gets neither a handler
      // nor a place in the key order.
      continue;
    }
    buttons.emplace_back(button);
    if (QZActionUI* ui = button->GetComponent<QZActionUI>()) {
      // Resume waits for the press to play out, so the player sees it before play goes on.
      ui->InitButton(QZCallBack([self](int i) {
                       if (GamePause* pause = self.Get())
                         pause->ClickButton(i);
                     }),
                     n, n != 1);
    } else {
      platform::Log::Error("GamePause: the button '" + name + "' has no QZActionUI.");
    }

    // The suffix goes after the whole path.
    const std::string caption = GameDefine::GetPicNameByName(kCaptionPath + name);
    if (platform::Image* image = button->GetComponentAt<platform::Image>("Child")) {
      // The picture may arrive after the panel has gone, so the callback asks a Ref for the image
      // instead of keeping the pointer.
      const platform::Ref<platform::Image> target(image);
      QZLoader::LoadAsync<platform::Sprite>(
          caption, ".png", [target, caption](std::shared_ptr<const platform::Sprite> sprite) {
            if (sprite == nullptr)
              platform::Log::Error("GamePause: no caption at " + caption);
            if (platform::Image* image = target.Get())
              image->mSprite = std::move(sprite);
          });
    } else {
      platform::Log::Error("GamePause: the button '" + name + "' has no caption image 'Child'.");
    }

    // An aspect below 2 gets larger buttons: at 16:9, about 1.78, a scale of 1 becomes 1.15, while
    // 2.0 and above keep the authored size.
    if (r < 2.0f)
      button->SetLocalScale(button->LocalScale() * 1.15f);
  }
  InitKeyFocus(std::move(buttons));
}

void GamePause::InitKeyFocus(std::vector<platform::Ref<platform::SceneObject>> pButtons) {
  // Back is the resume button's press.
  const platform::Ref<platform::SceneObject> resume = Object().Find("1");
  Object().AddComponent<QZKeyFocus>()->Init(std::move(pButtons), nullptr, [resume] {
    if (platform::SceneObject* button = resume.Get())
      QZKeyFocus::Press(*button);
  });
}

// Only resume removes the panel here; the other two choices leave through the curtain.
void GamePause::ClickButton(int pID) {
  switch (pID) {
    case 1:
      if (GameLayer* layer = GameLayer::GetInstance())
        layer->SetGameIsPause(false);
      else
        platform::Log::Error("GamePause: no play scene to resume.");
      // The panel goes even when no play scene was found, so it can't stay up with nothing behind
      // it.
      Object().Destroy();
      break;
    case 2:
      QZPullCurtain::Create(true, nullptr, false, "GameLayer");
      break;
    case 3:
      QZPullCurtain::Create(true, nullptr, false, "Menu");
      break;
    default:
      break;
  }
}

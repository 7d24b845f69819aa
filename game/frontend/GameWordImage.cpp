/*
 * Turns the configured path into the one for the game's language and loads that picture into the
 * Image beside it, so Configure must run before OnCreate.
 */
#include "game/frontend/GameWordImage.h"

#include <memory>
#include <utility>

#include "game/foundation/GameDefine.h"
#include "game/resources/QZLoader.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Settings.h"
#include "platform/ui/Image.h"

void GameWordImage::Configure(const platform::Settings& pSettings) {
  mWord = pSettings.GetString("word", "");
}

void GameWordImage::OnCreate() {
  platform::Image* image = Object().GetComponent<platform::Image>();
  if (image == nullptr) {
    platform::Log::Error("GameWordImage on '" + Object().PathName() + "' has no Image.");
    return;
  }
  // A missing form keeps the picture as authored, so the object still shows something.
  const std::string path = GameDefine::GetPicNameByName(mWord);
  // The load may finish after the object has gone, so the callback carries a Ref to the image and
  // its own copies of both strings, and uses nothing of this component.
  const platform::Ref<platform::Image> target(image);
  const std::string where = Object().PathName();
  QZLoader::LoadAsync<platform::Sprite>(
      path, ".png", [target, path, where](std::shared_ptr<const platform::Sprite> pSprite) {
        if (pSprite == nullptr) {
          platform::Log::Error("GameWordImage on '" + where + "': no picture at " + path + ".");
          return;
        }
        if (platform::Image* shown = target.Get())
          shown->mSprite = std::move(pSprite);
      });
}

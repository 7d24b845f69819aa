#include "game/frontend/SaveNotice.h"

#include <string>

#include "game/foundation/GameText.h"
#include "platform/core/Prefs.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

// Below the middle of the canvas, clear of the menu's title and the play scene's bars.
constexpr float kNoticeY = -150;
const platform::Vec2 kNoticeSize{300, 30};
constexpr float kFontSize = 16;

}  // namespace

void SaveNotice::Create() {
  platform::SceneObject* keeper = platform::SceneManager::CreateObject("SaveNoticeKeeper", nullptr);
  keeper->SetPersistent(true);
  keeper->AddComponent<SaveNotice>();
}

void SaveNotice::OnFrame() {
  if (mShownSeconds >= kShowSeconds)
    return;
  if (platform::SceneObject* label = mLabel.Get()) {
    mShownSeconds += platform::Time::UnscaledDeltaTime();
    if (mShownSeconds >= kShowSeconds)
      label->Destroy();
    return;
  }
  // Once begun, the notice comes back after a scene change until its time is up.
  if (mShownSeconds > 0 || !platform::Prefs::CanSave())
    Show();
}

void SaveNotice::Show() {
  platform::SceneObject* canvas = platform::SceneManager::Find("Canvas");
  if (canvas == nullptr)
    return;
  platform::SceneObject* label = platform::SceneManager::CreateObject("SaveNotice", canvas);
  label->SetLocalPosition({0, kNoticeY, 0});
  auto* back = label->AddComponent<platform::Image>();
  back->mSize = kNoticeSize;
  back->mColor = {0, 0, 0, 0.7f};
  back->mCatchPointer = false;
  auto* text = label->AddComponent<platform::Text>();
  text->mText = std::string(GameText::Current().mCannotSave);
  text->mFontSize = kFontSize;
  text->mColor = {1, 1, 1, 1};
  text->mSize = {kNoticeSize.x - 10, kNoticeSize.y - 4};
  mLabel = label;
}

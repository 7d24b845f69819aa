#include "game/board/ComboText.h"

#include "game/foundation/GameDefine.h"
#include "game/resources/GameRes.h"
#include "game/resources/QZLoader.h"
#include "game/scene/GameLayer.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

const char* const kComboWordPath = "Assets/GameRes/Sprite/Res2/ComboWord";
// Canvas units per second.
constexpr float kRiseSpeed = 20;

}  // namespace

void ComboText::OnFrame() {
  if (GameDefine::kGameState == GameState::kInGamePause || !mIsBeginMove)
    return;
  const float deltaTime = platform::Time::DeltaTime();
  if (!mImage && !mText) {
    Object().Destroy();
    return;
  }
  // A template without its picture fades by the text's colour instead.
  platform::Color color = mImage ? mImage->mColor : mText->mColor;
  const float alpha = color.a - deltaTime;
  if (alpha < 0) {
    Object().Destroy();
    return;
  }
  color.a = alpha;
  if (mImage)
    mImage->mColor = color;
  // The text takes the picture's colour, not only its alpha.
  if (mText)
    mText->mColor = color;
  platform::Vec3 position = Object().LocalPosition();
  position.y += deltaTime * kRiseSpeed;
  Object().SetLocalPosition(position);
}

void ComboText::OnDestroy() {
  if (!mTween)
    return;
  mTween->Kill();
  mTween.reset();
}

void ComboText::Create(const std::string& pWord, const platform::Vec3& pPoint) {
  GameRes* factory = GameRes::GetInstance();
  GameLayer* layer = GameLayer::GetInstance();
  platform::SceneObject* canvas = layer != nullptr ? layer->mGameCanvas.Get() : nullptr;
  if (factory == nullptr || canvas == nullptr) {
    platform::Log::Error("ComboText: no object factory or game canvas to show the combo " + pWord + " on.");
    return;
  }
  platform::SceneObject* banner = factory->CreateObject(
      LoadObjectType::ComboText, {pPoint.x, pPoint.y + 20, pPoint.z}, GameDefine::kScaleOne, true, canvas);
  if (banner == nullptr)
    return;
  ComboText* text = banner->GetComponent<ComboText>();
  if (text == nullptr) {
    platform::Log::Error("ComboText: the banner template has no ComboText component.");
    return;
  }
  text->InitWord(pWord);
}

void ComboText::InitWord(const std::string& pWord) {
  QZLoader::LoadAsync<platform::Sprite>(
      GameDefine::GetPicNameByName(kComboWordPath), ".png",
      [self = platform::Ref<ComboText>(this), pWord](std::shared_ptr<const platform::Sprite> obj) {
        if (!self)
          return;
        self->mImage = self->Object().GetComponentAt<platform::Image>("Image");
        self->mText = self->Object().GetComponentAt<platform::Text>("Text");
        if (!self->mImage || !self->mText) {
          platform::Log::Error("ComboText: the banner '" + self->Object().PathName() +
                               "' lacks its Image or its Text.");
        }
        if (self->mImage)
          self->mImage->mSprite = std::move(obj);
        if (self->mText)
          self->mText->mText = pWord;
        self->mTween = platform::TweenSequence(self->Object())
                           .ScaleTo(GameDefine::kScaleOne * 1.5f, 0.1, platform::Ease::kLinear)
                           .ScaleTo(GameDefine::kScaleOne, 0.1, platform::Ease::kLinear)
                           .OnComplete([banner = self] {
                             if (banner)
                               banner->ScaleOver();
                           })
                           .Play();
      });
}

void ComboText::ScaleOver() {
  mTween.reset();
  mIsBeginMove = true;
}

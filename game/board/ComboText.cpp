/*
 * Shows a short text with a picture over the board, pops it and lets it fade away. Create makes
 * the banner from its template and InitWord asks for the picture; the load callback fills mImage
 * and mText and starts the pop. When the pop ends, ScaleOver sets mIsBeginMove, and from then on
 * OnFrame does the rising and fading until it destroys the object.
 */
#include "game/board/ComboText.h"

#include <algorithm>

#include "game/foundation/GameDefine.h"
#include "game/resources/GameRes.h"
#include "game/resources/QZLoader.h"
#include "game/scene/GameLayer.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "toolkit/QZCanvas.h"

namespace {

const char* const kComboWordPath = "Assets/GameRes/Sprite/Res2/ComboWord";
// Canvas units per second.
constexpr float kRiseSpeed = 20;
// The pop's largest scale; the banner stays whole on screen at it.
constexpr float kPopScale = 1.5f;
// Width of a digit or colon of the banner's text, in ems; a little more than the font gives.
constexpr float kGlyphWidth = 0.6f;
// Room kept between the banner and the screen's side.
constexpr float kSideMargin = 2;

}  // namespace

void ComboText::OnFrame() {
  if (GameDefine::kGameState == GameState::kInGamePause || !mIsBeginMove)
    return;
  const float deltaTime = platform::Time::DeltaTime();
  // With neither part there is no colour to fade, and the banner would never reach its end.
  if (!mImage && !mText) {
    Object().Destroy();
    return;
  }
  // A template without its picture fades by the text's colour instead.
  platform::Color color = mImage ? mImage->mColor : mText->mColor;
  // The elapsed seconds are taken straight off the alpha, so a banner starting at alpha 1 lasts
  // about a second and rises about 20 units in it.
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
  // The banner can go while its pop still runs, for instance with its scene; the tween must not
  // outlive it.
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
  // InitWord comes first because KeepOnScreen measures through the references that its callback
  // fills.
  text->InitWord(pWord);
  text->KeepOnScreen();
}

// Joins the horizontal extents of picture and text, relative to the banner's own origin, into left
// and right, then shifts the origin so that this span fits at the pop's scale. With neither part
// found, the banner stays where it is.
void ComboText::KeepOnScreen() {
  float left = 0;
  float right = 0;
  bool any = false;
  // The first extent is taken as it is, so the initial zeros never count: a lone part from 10 to
  // 30 gives 10 to 30, not 0 to 30.
  const auto extend = [&](float pFrom, float pTo) {
    left = any ? std::min(left, pFrom) : pFrom;
    right = any ? std::max(right, pTo) : pTo;
    any = true;
  };
  if (const platform::Image* image = mImage.Get()) {
    const float x = image->Object().LocalPosition().x;
    extend(x - image->mSize.x * 0.5f, x + image->mSize.x * 0.5f);
  }
  if (const platform::Text* text = mText.Get()) {
    const float x = text->Object().LocalPosition().x;
    // Counts bytes, which equals glyphs for digits and colons. "12:34" at font size 30 gives 0.6 *
    // 30 * 5 = 90, or the box's width if that is smaller.
    const float width =
        std::min(text->mSize.x, kGlyphWidth * text->mFontSize * static_cast<float>(text->mText.size()));
    const float boxLeft = x - text->mSize.x * 0.5f;
    const float boxRight = x + text->mSize.x * 0.5f;
    switch (text->mAlign) {
      case platform::TextAlign::kLeft:
        extend(boxLeft, boxLeft + width);
        break;
      case platform::TextAlign::kRight:
        extend(boxRight - width, boxRight);
        break;
      case platform::TextAlign::kCenter:
        extend(x - width * 0.5f, x + width * 0.5f);
        break;
    }
  }
  // Without a canvas width (not yet measured) there is no screen edge to keep to.
  if (!any || QZCanvas::kCanvasSizeX <= 0)
    return;
  // Canvas x runs from the middle. On a canvas 720 wide half is 358; a span of -50 to 50 grows to
  // -75 to 75 in the pop, so the origin may lie between -283 and 283.
  const float half = QZCanvas::kCanvasSizeX * 0.5f - kSideMargin;
  const float lowest = -half - left * kPopScale;
  const float highest = half - right * kPopScale;
  // A screen too narrow for the banner keeps it centred.
  platform::Vec3 position = Object().LocalPosition();
  // std::clamp needs its bounds in order, hence the test before it.
  position.x = lowest <= highest ? std::clamp(position.x, lowest, highest) : (lowest + highest) * 0.5f;
  Object().SetLocalPosition(position);
}

void ComboText::InitWord(const std::string& pWord) {
  // The callback holds a Ref and its own copy of the word, since the banner may be destroyed
  // before the picture arrives.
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
        // The 1.5 here must match kPopScale, from which KeepOnScreen reckons the room the pop
        // needs.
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
  // Called from the tween's own completion, so the handle is dropped without a Kill.
  mTween.reset();
  mIsBeginMove = true;
}

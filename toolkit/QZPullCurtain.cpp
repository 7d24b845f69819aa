#include "toolkit/QZPullCurtain.h"

#include <memory>
#include <utility>

#include "game/foundation/GameDefine.h"
#include "game/resources/QZLoader.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectData.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"

namespace {

const char* const kCurtainPath = "Assets/GameRes/Prefabs/QZPullCurtain";
constexpr float kCoverAlpha = 0.95f;

}  // namespace

void QZPullCurtain::Create(bool pIsChangeBlack, GameEventDelegate pDelegate, bool pIsRemove,
                           std::string pLoadSceneName) {
  QZLoader::LoadAsync<platform::ObjectData>(
      kCurtainPath, ".json",
      [pIsChangeBlack, pDelegate, pIsRemove,
       pLoadSceneName](std::shared_ptr<const platform::ObjectData> obj) {
        if (obj == nullptr) {
          platform::Log::Error(std::string("QZPullCurtain: no curtain template at ") + kCurtainPath);
          return;
        }
        platform::SceneObject* canvas = platform::SceneManager::Find("Canvas");
        if (canvas == nullptr)
          platform::Log::Error("QZPullCurtain: no object named Canvas in the scene");
        platform::SceneObject* curtain = platform::SceneManager::Instantiate(*obj, canvas);
        if (curtain == nullptr)
          return;
        curtain->SetLocalScale(GameDefine::kScaleOne);
        curtain->SetLocalPosition({0, 0, 0});
        QZPullCurtain* component = curtain->GetComponent<QZPullCurtain>();
        if (component == nullptr) {
          platform::Log::Error(std::string("QZPullCurtain: the curtain template has no QZPullCurtain: ") +
                               kCurtainPath);
          return;
        }
        component->Init(pIsChangeBlack, pDelegate, pIsRemove, pLoadSceneName);
      });
}

void QZPullCurtain::OnFirstFrame() {
  mBkImage = Object().GetComponent<platform::Image>();
  if (!mBkImage) {
    platform::Log::Error("QZPullCurtain on '" + Object().PathName() + "' has no Image");
    return;
  }
  mBkImage->mColor.a = mIsChangeBlack ? 0.0f : kCoverAlpha;
  // A clearing curtain lets presses through to the scene it reveals, as the board already takes them; a
  // cover keeps blocking, so that nothing is pressed twice on the way out.
  if (!mIsChangeBlack)
    mBkImage->mCatchPointer = false;
}

void QZPullCurtain::OnFrame() {
  platform::Image* image = mBkImage.Get();
  if (image == nullptr)
    return;
  const float a = image->mColor.a;
  // The fixed frame step, not the measured time: the fade advances by frames and ignores the time scale.
  const float next = mIsChangeBlack ? a + GameDefine::kQZDeltaTime : a - GameDefine::kQZDeltaTime * 2;
  if (mIsChangeBlack ? next >= kCoverAlpha : next <= 0.0f) {
    // The alpha is not written on the finishing frame, so a cover rests just below full opacity.
    mBkImage = nullptr;
    PullCurtainOver();
    return;
  }
  image->mColor.a = next;
}

void QZPullCurtain::PullCurtainOver() {
  // Copies: the callback or the removal may end this component.
  const GameEventDelegate callback = mDelegate;
  const bool remove = mIsRemove;
  const std::string scene = mLoadSceneName;
  const platform::Ref<platform::SceneObject> object(&Object());
  if (callback)
    callback();
  if (remove && object)
    object->Destroy();
  if (!scene.empty())
    platform::SceneManager::LoadScene(scene);
}

void QZPullCurtain::Init(bool pIsChangeBlack, GameEventDelegate pDelegate, bool pIsRemove,
                         std::string pLoadSceneName) {
  mIsChangeBlack = pIsChangeBlack;
  mDelegate = std::move(pDelegate);
  mIsRemove = pIsRemove;
  mLoadSceneName = std::move(pLoadSceneName);
}

void QZPullCurtain::ActionOver() {
  mBkImage = nullptr;
  PullCurtainOver();
}

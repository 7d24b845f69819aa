/*
 * Puts a short-lived debug text on the canvas and takes it away again. Create builds the object
 * from its template, adds this component and hands the label to TestLabelManager, which moves the
 * older ones. The first frame starts the timer that destroys the object, and OnDestroy takes it
 * off the manager's list.
 */
#include "toolkit/TestLabel.h"

#include <memory>

#include "game/foundation/GameDefine.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectData.h"
#include "platform/core/Resources.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"
#include "toolkit/TestLabelManager.h"

namespace {

constexpr double kLifetimeSeconds = 5;

}  // namespace

void TestLabel::Create(const std::string& pWord) {
  if (!GameDefine::kIsShowTestLabel)
    return;
  const std::shared_ptr<const platform::ObjectData> data = platform::Resources::LoadTemplate("TestLabel");
  if (data == nullptr) {
    platform::Log::Error("TestLabel: no template named TestLabel");
    return;
  }
  platform::SceneObject* canvas = platform::SceneManager::Find("Canvas");
  // Only logged: the label is still instantiated, with a null parent.
  if (canvas == nullptr)
    platform::Log::Error("TestLabel: no object named Canvas in the scene");
  platform::SceneObject* label = platform::SceneManager::Instantiate(*data, canvas);
  if (label == nullptr)
    return;
  // Each label starts at this same spot; the stacking comes from AddChild moving the earlier ones.
  label->SetLocalPosition({0, -250, 0});
  label->SetLocalScale({1, 1, 1});
  if (platform::Text* text = label->GetComponent<platform::Text>()) {
    text->mText = pWord;
  } else {
    platform::Log::Error("TestLabel: the TestLabel template has no Text");
  }
  label->AddComponent<TestLabel>();
  TestLabelManager::GetInstance().AddChild(label);
}

void TestLabel::OnFirstFrame() {
  // Real time, so that labels also go away while the game is paused.
  StartRoutine(platform::Routine().WaitRealtime(kLifetimeSeconds).Then([this] { RemoveSelf(); }));
}

void TestLabel::OnDestroy() {
  // Done here and not in RemoveSelf, so that a label destroyed in another way leaves the list too.
  TestLabelManager::GetInstance().RemoveChild(&Object());
}

void TestLabel::RemoveSelf() {
  Object().Destroy();
}

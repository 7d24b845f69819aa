/*
 * Holds references to the debug labels and shifts the earlier ones when another arrives; TestLabel
 * adds its object on creation and removes it on destruction.
 */
#include "toolkit/TestLabelManager.h"

#include <algorithm>

namespace {

constexpr float kStackStep = 30;

}  // namespace

std::unique_ptr<TestLabelManager> TestLabelManager::pInstance;

TestLabelManager& TestLabelManager::GetInstance() {
  if (pInstance == nullptr)
    pInstance = std::make_unique<TestLabelManager>();
  return *pInstance;
}

void TestLabelManager::AddChild(platform::SceneObject* pObject) {
  // The new label joins the list only after this loop, so it keeps its own place: with labels
  // created at y = -250, the third arrival leaves the first at -190 and the second at -220.
  for (const platform::Ref<platform::SceneObject>& entry : mList) {
    if (platform::SceneObject* label = entry.Get()) {
      platform::Vec3 p = label->LocalPosition();
      p.y += kStackStep;
      label->SetLocalPosition(p);
    }
  }
  mList.emplace_back(pObject);
}

void TestLabelManager::RemoveChild(const platform::SceneObject* pObject) {
  // Compared by identity, not through Get(): the label is being destroyed when it asks to leave.
  const auto it = std::find_if(
      mList.begin(), mList.end(),
      [pObject](const platform::Ref<platform::SceneObject>& e) { return e.Weak().lock().get() == pObject; });
  if (it != mList.end())
    mList.erase(it);
}

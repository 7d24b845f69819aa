#pragma once

#include <memory>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

// Keeps the live debug labels in order of creation and stacks them: a new label pushes every present
// one 30 units up. One instance for the whole run.
class TestLabelManager {
 public:
  // The manager, made on first request.
  static TestLabelManager& GetInstance();

  void AddChild(platform::SceneObject* pObject);
  // Forgets the first entry for pObject, if there is one.
  void RemoveChild(const platform::SceneObject* pObject);

  static std::unique_ptr<TestLabelManager> pInstance;
  std::vector<platform::Ref<platform::SceneObject>> mList;
};

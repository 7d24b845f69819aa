#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

// Tells the player, once a run and for a few seconds, on the canvas of the scene on screen, that
// progress cannot be saved now (a read-only or full disk); the store keeps trying meanwhile. It lives on
// an object that survives scene changes and brings the notice back in the next scene if a change cut it
// short.
class SaveNotice : public platform::Component {
 public:
  // Puts the notice's keeper into the running scene; once per run.
  static void Create();

  void OnFrame() override;

  // Seconds of real time the notice stays.
  static constexpr double kShowSeconds = 6;

 private:
  void Show();

  platform::Ref<platform::SceneObject> mLabel;
  // Real time the notice has been shown so far.
  double mShownSeconds = 0;
};

/*
 * Builds views from the engine's screen size and the camera's object, and finds the main camera by
 * scanning the scene's active components. Without a current engine, the screen size stays at
 * CameraView's defaults.
 */
#include "platform/render/Camera.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace platform {

namespace {

CameraView ScreenView() {
  CameraView view;
  if (Engine::HasCurrent()) {
    view.screenWidth = Engine::Current().ScreenWidth();
    view.screenHeight = Engine::Current().ScreenHeight();
  }
  return view;
}

}  // namespace

void Camera::Configure(const Settings& settings) {
  mOrthographicSize = settings.GetFloat("orthographicSize", mOrthographicSize);
}

CameraView Camera::View() const {
  CameraView view = ScreenView();
  view.position = Object().WorldPosition();
  view.halfHeight = mOrthographicSize;
  return view;
}

Camera* Camera::Main() {
  if (!Engine::HasCurrent())
    return nullptr;
  // The scan runs on each call and nothing is cached, so a destroyed or deactivated camera gives
  // way to the next one at once.
  for (const auto& component : Engine::Current().GetScene().ActiveComponents()) {
    if (auto* camera = dynamic_cast<Camera*>(component.get());
        camera != nullptr && !camera->IsDestroyed() && camera->Object().ActiveInHierarchy()) {
      return camera;
    }
  }
  return nullptr;
}

CameraView Camera::MainView() {
  const Camera* camera = Main();
  return camera != nullptr ? camera->View() : ScreenView();
}

}  // namespace platform

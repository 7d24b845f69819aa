/*
 * Each call injects the mouse event first and then, if a press is under way, a copy as a finger
 * event; mHeld carries the press from call to call, so a move or release without one stays mouse
 * only.
 */
#include "app/MousePointer.h"

#include "platform/sdl/SdlPresentation.h"

namespace app {

using platform::InputEvent;

void MousePointer::Inject(InputEvent::Kind kind, const platform::Vec2& screen) {
  InputEvent mouse;
  mouse.kind = kind;
  mouse.id = 0;
  mouse.position = screen;
  mPresentation.InjectEvent(mouse);

  InputEvent finger = mouse;
  finger.fromMouse = true;
  if (kind == InputEvent::Kind::kMouseDown) {
    finger.kind = InputEvent::Kind::kFingerDown;
    mHeld = true;
  } else if (kind == InputEvent::Kind::kMouseUp && mHeld) {
    finger.kind = InputEvent::Kind::kFingerUp;
    mHeld = false;
  } else if (kind == InputEvent::Kind::kMouseMove && mHeld) {
    finger.kind = InputEvent::Kind::kFingerMove;
  } else {
    return;
  }
  mPresentation.InjectEvent(finger);
}

}  // namespace app

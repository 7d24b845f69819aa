/*
 * Maps one SDL event to at most one engine input event and keeps no state between calls. Translate
 * picks the case by the event's type, with the helpers above it doing the lookups and the
 * coordinate work, and whatever has no counterpart gives nullopt. Positions leave here in pixels
 * with y pointing up, while SDL's point down, so the finger and mouse paths both flip y by the
 * screen height passed in.
 */
#include "platform/sdl/SdlEvents.h"

#include <SDL.h>

#include "platform/input/Keys.h"

namespace platform {

namespace {

int MouseButtonIndex(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      // Buttons beyond these three, such as side buttons, give -1, which Translate drops.
      return -1;
  }
}

// On a 400x800 screen a finger at (0.5, 0.25) lands at (200, 600): a quarter down from the top is
// three quarters up from the bottom.
InputEvent Finger(InputEvent::Kind kind, const SDL_TouchFingerEvent& f, int width, int height) {
  InputEvent e;
  e.kind = kind;
  e.id = static_cast<int>(f.fingerId);
  // SDL reports fingers normalised to the (logical) screen with y down.
  e.position = {f.x * static_cast<float>(width), (1.0f - f.y) * static_cast<float>(height)};
  e.fromMouse = f.touchId == SDL_MOUSE_TOUCHID;
  return e;
}

// Compares keycodes, which follow the keyboard layout, rather than scancodes: the W key is the one
// that types w, wherever it sits. Both Enter keys give the same result.
std::optional<Key> KeyOf(SDL_Keycode key) {
  switch (key) {
    case SDLK_UP:
      return Key::kUp;
    case SDLK_DOWN:
      return Key::kDown;
    case SDLK_LEFT:
      return Key::kLeft;
    case SDLK_RIGHT:
      return Key::kRight;
    case SDLK_w:
      return Key::kW;
    case SDLK_a:
      return Key::kA;
    case SDLK_s:
      return Key::kS;
    case SDLK_d:
      return Key::kD;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::kEnter;
    case SDLK_SPACE:
      return Key::kSpace;
    case SDLK_p:
      return Key::kP;
    case SDLK_m:
      return Key::kM;
    case SDLK_1:
      return Key::k1;
    case SDLK_2:
      return Key::k2;
    case SDLK_3:
      return Key::k3;
    case SDLK_4:
      return Key::k4;
    default:
      return std::nullopt;
  }
}

// Mouse positions are taken as pixels already and are not scaled, unlike a finger's: with a height
// of 800, y 0 becomes 800 and y 799 becomes 1.
Vec2 MousePoint(int x, int y, int height) {
  return {static_cast<float>(x), static_cast<float>(height - y)};
}

// The ways a window stops being the player's. SDL's browser backend reports a hidden page (another tab or
// app, the screen off) as hidden and a blurred one as focus lost. The returns (shown, restored, focus
// gained) are left out: coming back changes nothing by itself.
bool LeavesTheForeground(Uint8 windowEvent) {
  return windowEvent == SDL_WINDOWEVENT_MINIMIZED || windowEvent == SDL_WINDOWEVENT_HIDDEN ||
         windowEvent == SDL_WINDOWEVENT_FOCUS_LOST;
}

}  // namespace

std::optional<InputEvent> SdlEvents::Translate(const SDL_Event& event, int screenWidth, int screenHeight) {
  switch (event.type) {
    case SDL_QUIT:
      return InputEvent{InputEvent::Kind::kQuit, 0, {}, false};
    case SDL_WINDOWEVENT:
      if (!LeavesTheForeground(event.window.event))
        return std::nullopt;
      return InputEvent{InputEvent::Kind::kLeftForeground, 0, {}, false};
    // A phone may suspend the application between the two, so either one counts.
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
      return InputEvent{InputEvent::Kind::kLeftForeground, 0, {}, false};
    case SDL_KEYDOWN:
      // SDL sends further key-downs while a key is held. Dropping them before the checks below
      // makes a held Escape or F12 act once too.
      if (event.key.repeat != 0)
        return std::nullopt;
      // Android's back button arrives as SDLK_AC_BACK and counts as Escape.
      if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) {
        return InputEvent{InputEvent::Kind::kEscape, 0, {}, false};
      }
      if (event.key.keysym.sym == SDLK_F12)
        return InputEvent{InputEvent::Kind::kScreenshot, 0, {}, false};
      // The event's id field carries the Key value here; for mouse buttons it carries the index
      // from MouseButtonIndex.
      if (const std::optional<Key> key = KeyOf(event.key.keysym.sym))
        return InputEvent{InputEvent::Kind::kKeyDown, static_cast<int>(*key), {}, false};
      return std::nullopt;
    case SDL_FINGERDOWN:
      return Finger(InputEvent::Kind::kFingerDown, event.tfinger, screenWidth, screenHeight);
    case SDL_FINGERMOTION:
      return Finger(InputEvent::Kind::kFingerMove, event.tfinger, screenWidth, screenHeight);
    case SDL_FINGERUP:
      return Finger(InputEvent::Kind::kFingerUp, event.tfinger, screenWidth, screenHeight);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID)
        return std::nullopt;
      const int button = MouseButtonIndex(event.button.button);
      if (button < 0)
        return std::nullopt;
      const auto kind =
          event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::kMouseDown : InputEvent::Kind::kMouseUp;
      return InputEvent{kind, button, MousePoint(event.button.x, event.button.y, screenHeight), false};
    }
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID)
        return std::nullopt;
      // The fractional turn, so that a touchpad's small steps scroll smoothly.
      const float turn = event.wheel.preciseY;
      // A purely sideways turn has no vertical part and ends here.
      if (turn == 0)
        return std::nullopt;
      return InputEvent{InputEvent::Kind::kMouseWheel, 0, {0, turn}, false};
    }
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID)
        return std::nullopt;
      return InputEvent{InputEvent::Kind::kMouseMove, 0,
                        MousePoint(event.motion.x, event.motion.y, screenHeight), false};
    // Key releases land here as well, so a key gives an event only when it goes down.
    default:
      return std::nullopt;
  }
}

}  // namespace platform

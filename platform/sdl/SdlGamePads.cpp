/*
 * Turns SDL's game controller events into pad button presses, with pushes of the left stick
 * reported as buttons too. Translate is the way in: added and removed events open and close pads
 * in a map shared by the methods, and button and axis events are matched to those pads by id. A
 * virtual controller can be attached and driven with SetVirtual; its input travels through SDL and
 * returns to Translate like a real pad's. If the SDL subsystem does not start, Translate yields
 * nothing and AttachVirtual fails.
 */
#include "platform/sdl/SdlGamePads.h"

#include <SDL.h>

#include <map>
#include <string>

#include "platform/core/Log.h"
#include "platform/input/StickPush.h"

namespace platform {

namespace {

// Translate and SetVirtual cast between the two enums without a table, so a shifted order would
// silently swap buttons.
static_assert(static_cast<int>(PadButton::kDpadRight) == SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
              "pad buttons follow SDL's controller button order");

// SDL axis values run from -32768 to 32767, so full left comes out slightly below -1.
constexpr float kAxisFull = 32767.0f;

struct ControllerClose {
  void operator()(SDL_GameController* controller) const { SDL_GameControllerClose(controller); }
};
struct JoystickClose {
  void operator()(SDL_Joystick* joystick) const { SDL_JoystickClose(joystick); }
};

// Each axis event carries one axis, so the last x and y are kept here to give the stick both at
// once.
struct Pad {
  std::unique_ptr<SDL_GameController, ControllerClose> controller;
  StickPush stick;
  float x = 0;
  float y = 0;
};

std::string NameOf(SDL_GameController* controller) {
  const char* name = SDL_GameControllerName(controller);
  return name != nullptr ? name : "unnamed controller";
}

}  // namespace

struct SdlGamePads::Impl {
  bool ok = false;
  // Keyed by instance id, which stays the same while a controller is connected; device indices can
  // shift.
  std::map<SDL_JoystickID, Pad> pads;
  int virtualIndex = -1;
  std::unique_ptr<SDL_Joystick, JoystickClose> virtualJoystick;

  // Takes a device index, which is what SDL's added event carries; the removed, button and axis
  // events carry the instance id instead.
  void Open(int deviceIndex) {
    SDL_GameController* opened = SDL_GameControllerOpen(deviceIndex);
    if (opened == nullptr) {
      Log::Error(std::string("A game controller could not be opened: ") + SDL_GetError());
      return;
    }
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(opened));
    if (pads.contains(id)) {
      // SDL counts opens; this one is not needed.
      SDL_GameControllerClose(opened);
      return;
    }
    Log::Info("Game controller connected: " + NameOf(opened));
    pads[id].controller.reset(opened);
  }

  void Close(SDL_JoystickID id) {
    const auto it = pads.find(id);
    if (it == pads.end())
      return;
    // The name must be read before the erase, which closes the controller.
    Log::Info("Game controller disconnected: " + NameOf(it->second.controller.get()));
    pads.erase(it);
  }
};

SdlGamePads::SdlGamePads() : mImpl(std::make_unique<Impl>()) {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Error(std::string("Game controllers are not available: ") + SDL_GetError());
    return;
  }
  mImpl->ok = true;
}

SdlGamePads::~SdlGamePads() {
  if (!mImpl->ok)
    return;
  // Controllers and the virtual joystick must be closed while the subsystem still runs; left to
  // mImpl's own destruction, they would close after the quit.
  mImpl->pads.clear();
  DetachVirtual();
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlGamePads::Ok() const {
  return mImpl->ok;
}

int SdlGamePads::Count() const {
  return static_cast<int>(mImpl->pads.size());
}

// Gives at most one press per SDL event; releases produce nothing.
std::vector<InputEvent> SdlGamePads::Translate(const SDL_Event& event) {
  std::vector<InputEvent> out;
  if (!mImpl->ok)
    return out;
  const auto press = [&out](PadButton button) {
    out.push_back(InputEvent{InputEvent::Kind::kPadButtonDown, static_cast<int>(button), {}, false});
  };
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      mImpl->Open(event.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      mImpl->Close(event.cdevice.which);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
      // SDL numbers further buttons, such as paddles, after the D-pad; the cast is not valid for
      // them, so they are dropped.
      if (mImpl->pads.contains(event.cbutton.which) &&
          event.cbutton.button <= SDL_CONTROLLER_BUTTON_DPAD_RIGHT)
        press(static_cast<PadButton>(event.cbutton.button));
      break;
    case SDL_CONTROLLERAXISMOTION: {
      const auto it = mImpl->pads.find(event.caxis.which);
      if (it == mImpl->pads.end())
        break;
      Pad& pad = it->second;
      // SDL's y axis points down.
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
        pad.x = static_cast<float>(event.caxis.value) / kAxisFull;
      else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
        pad.y = -static_cast<float>(event.caxis.value) / kAxisFull;
      else
        break;
      // Update may report no push, and then the motion adds no event.
      if (const std::optional<PadButton> push = pad.stick.Update(pad.x, pad.y))
        press(*push);
      break;
    }
    default:
      break;
  }
  return out;
}

bool SdlGamePads::AttachVirtual() {
  if (!mImpl->ok)
    return false;
  if (mImpl->virtualJoystick)
    return true;
  // A scripted run has no focused window; its controller must still be heard.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  // Axes and buttons are laid out by SDL's controller numbering, so SetVirtual can use those
  // numbers directly as joystick indices.
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "fruitlink virtual pad";
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  if (index < 0) {
    Log::Error(std::string("The virtual game controller could not be attached: ") + SDL_GetError());
    return false;
  }
  mImpl->virtualIndex = index;
  mImpl->virtualJoystick.reset(SDL_JoystickOpen(index));
  if (!mImpl->virtualJoystick) {
    Log::Error(std::string("The virtual game controller could not be opened: ") + SDL_GetError());
    return false;
  }
  return true;
}

// Closes the joystick before detaching its device. The pad Translate opened for it stays in the
// map until the removed event or destruction.
void SdlGamePads::DetachVirtual() {
  mImpl->virtualJoystick.reset();
  if (mImpl->virtualIndex >= 0)
    SDL_JoystickDetachVirtual(mImpl->virtualIndex);
  mImpl->virtualIndex = -1;
}

// Returns false without an attached joystick or when SDL refuses the value. Stick directions use
// SDL's downward y: kStickUp sets -32767, which Translate turns into y = 1.
bool SdlGamePads::SetVirtual(PadButton button, bool held) {
  SDL_Joystick* joystick = mImpl->virtualJoystick.get();
  if (joystick == nullptr)
    return false;
  // Letting go centres the whole axis, so releasing kStickUp also ends a held kStickDown.
  const auto axis = [&](SDL_GameControllerAxis which, Sint16 value) {
    return SDL_JoystickSetVirtualAxis(joystick, which, held ? value : 0) == 0;
  };
  switch (button) {
    case PadButton::kStickUp:
      return axis(SDL_CONTROLLER_AXIS_LEFTY, -32767);
    case PadButton::kStickDown:
      return axis(SDL_CONTROLLER_AXIS_LEFTY, 32767);
    case PadButton::kStickLeft:
      return axis(SDL_CONTROLLER_AXIS_LEFTX, -32767);
    case PadButton::kStickRight:
      return axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    case PadButton::kCount:
      return false;
    default:
      return SDL_JoystickSetVirtualButton(joystick, static_cast<int>(button), held ? 1 : 0) == 0;
  }
}

}  // namespace platform

/*
 * Carries out a parsed script, one command after another. Execute turns a command into injected
 * input, stepped frames, an output file or a changed setting, and returns an error text if it
 * fails, which makes Run stop with status 2. The game advances only through Frames, in fixed steps
 * of kStep, so a screenshot or a dump shows it exactly as the previous command left it. The cell
 * locator is shared by all drivers and must be set before a tapcell command can succeed.
 */
#include "app/HeadlessDriver.h"

#include <cmath>
#include <iostream>

#include "app/InputNames.h"
#include "app/ScreenPoints.h"
#include "app/StateDump.h"
#include "platform/core/Engine.h"
#include "platform/core/LocalClock.h"
#include "platform/sdl/SdlGamePads.h"
#include "platform/sdl/SdlPresentation.h"

namespace app {

namespace {

// The static is built on first use, so a locator can be set before any driver exists, even during
// static initialisation.
HeadlessDriver::CellLocator& Locator() {
  static HeadlessDriver::CellLocator locator;
  return locator;
}

using platform::InputEvent;

}  // namespace

HeadlessDriver::HeadlessDriver(platform::Engine& engine, platform::SdlPresentation& presentation)
    : mEngine(engine), mPresentation(presentation), mMouse(presentation) {}

void HeadlessDriver::SetCellLocator(CellLocator locator) {
  Locator() = std::move(locator);
}

int HeadlessDriver::Run(const std::vector<ScriptCommand>& commands) {
  for (const ScriptCommand& command : commands) {
    if (const auto error = Execute(command)) {
      std::cerr << "error: line " << command.line << ": " << *error << '\n';
      return 2;
    }
    // A quit by the script or by the game skips the remaining commands and still counts as
    // success.
    if (mQuit || mEngine.QuitRequested())
      break;
  }
  return 0;
}

void HeadlessDriver::Frames(int count) {
  for (int i = 0; i < count && !mEngine.QuitRequested(); ++i)
    mEngine.Step(kStep);
}

platform::Vec2 HeadlessDriver::FromScreenshotPixels(float x, float y) const {
  // Scripts count y from the top as in a screenshot, the engine from the bottom: on a screen 960
  // high, y = 100 becomes 860. x is the same in both.
  return {x, static_cast<float>(mEngine.ScreenHeight()) - y};
}

void HeadlessDriver::Pointer(InputEvent::Kind kind, const platform::Vec2& screen) {
  mMouse.Inject(kind, screen);
  // One frame per event lets the game handle it before the next is queued, so a Tap spans two
  // frames with the button down in the first.
  Frames(1);
}

void HeadlessDriver::Tap(const platform::Vec2& screen) {
  Pointer(InputEvent::Kind::kMouseDown, screen);
  Pointer(InputEvent::Kind::kMouseUp, screen);
}

std::optional<std::string> HeadlessDriver::PressPad(const std::string& name) {
  const std::optional<platform::PadButton> button = PadButtonByName(name);
  if (!button)
    return "unknown pad button '" + name + "'";
  platform::SdlGamePads& pads = mPresentation.GetPads();
  // The virtual controller is attached by the first pad command that finds none, and later ones
  // reuse it.
  if (pads.Count() == 0) {
    if (!pads.AttachVirtual())
      return std::string("no virtual game controller");
    // SDL reports the new controller with the next events.
    Frames(1);
    if (pads.Count() == 0)
      return std::string("the virtual game controller was not reported");
  }
  // Held for one frame and let go on the next, like a quick press.
  pads.SetVirtual(*button, true);
  Frames(1);
  pads.SetVirtual(*button, false);
  Frames(1);
  return std::nullopt;
}

std::optional<std::string> HeadlessDriver::Execute(const ScriptCommand& command) {
  using Kind = ScriptCommand::Kind;
  switch (command.kind) {
    case Kind::kWait:
      // The wait is rounded to the nearest whole number of steps, so one shorter than half a step
      // runs no frame.
      Frames(static_cast<int>(std::lround(command.seconds / kStep)));
      return std::nullopt;
    case Kind::kFrames:
      Frames(command.frames);
      return std::nullopt;
    case Kind::kTap:
      Tap(FromScreenshotPixels(command.x, command.y));
      return std::nullopt;
    case Kind::kDown:
      Pointer(InputEvent::Kind::kMouseDown, FromScreenshotPixels(command.x, command.y));
      return std::nullopt;
    case Kind::kMove:
      Pointer(InputEvent::Kind::kMouseMove, FromScreenshotPixels(command.x, command.y));
      return std::nullopt;
    case Kind::kUp:
      Pointer(InputEvent::Kind::kMouseUp, FromScreenshotPixels(command.x, command.y));
      return std::nullopt;
    case Kind::kClick: {
      std::string whyNot;
      const std::optional<platform::Vec2> screen = ObjectOnScreen(mEngine.GetScene(), command.text, whyNot);
      if (!screen)
        return whyNot;
      Tap(*screen);
      return std::nullopt;
    }
    case Kind::kTapCell: {
      const int column = static_cast<int>(command.x);
      const int row = static_cast<int>(command.y);
      // Script numbers are floats; the cast cuts 2.5 to 2, which then differs from the original
      // and is refused instead of tapping the wrong cell.
      if (column != command.x || row != command.y)
        return "tapcell needs whole cell numbers";
      // With no locator set the result is empty, and the script gets the same error as for a cell
      // that does not exist.
      const std::optional<platform::Vec2> screen = Locator() ? Locator()(column, row) : std::nullopt;
      if (!screen)
        return "no board cell " + std::to_string(column) + " " + std::to_string(row);
      Tap(*screen);
      return std::nullopt;
    }
    case Kind::kKey: {
      InputEvent event;
      // These two names mean the same event and are tested before the key table, so they never
      // reach KeyByName.
      if (command.text == "escape" || command.text == "back") {
        event.kind = InputEvent::Kind::kEscape;
      } else if (const std::optional<platform::Key> key = KeyByName(command.text)) {
        event.kind = InputEvent::Kind::kKeyDown;
        event.id = static_cast<int>(*key);
      } else {
        return "unknown key '" + command.text + "'";
      }
      mPresentation.InjectEvent(event);
      Frames(1);
      return std::nullopt;
    }
    case Kind::kPad:
      return PressPad(command.text);
    case Kind::kScene:
      // Asking the resources first turns a misspelt name into a script error, before any change of
      // scene is requested.
      if (!mEngine.GetResources().LoadScene(command.text))
        return "no scene '" + command.text + "'";
      mEngine.RequestScene(command.text);
      Frames(1);
      return std::nullopt;
    case Kind::kScreenshot:
      if (!mPresentation.SaveScreenshot(command.text))
        return "cannot save the screenshot " + command.text;
      return std::nullopt;
    case Kind::kDump:
      if (!StateDump::Write(mEngine, command.text))
        return "cannot write the dump " + command.text;
      return std::nullopt;
    case Kind::kQuit:
      mQuit = true;
      return std::nullopt;
    case Kind::kWheel: {
      InputEvent event;
      event.kind = InputEvent::Kind::kMouseWheel;
      // The wheel value is an amount, not a point, so it is passed on without the flip that
      // FromScreenshotPixels makes.
      event.position = {0, command.y};
      mPresentation.InjectEvent(event);
      Frames(1);
      return std::nullopt;
    }
    case Kind::kClock:
      // No frame is run here, so the game first meets the new time in the next command that steps
      // it.
      platform::LocalClock::Set(platform::DateTime::Parse(command.text));
      return std::nullopt;
    case Kind::kBackground: {
      InputEvent event;
      event.kind = InputEvent::Kind::kLeftForeground;
      mPresentation.InjectEvent(event);
      Frames(1);
      return std::nullopt;
    }
  }
  // Each case above returns, so only a kind without a case gets here.
  return "unknown command";
}

}  // namespace app

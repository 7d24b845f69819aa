#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/HeadlessScript.h"
#include "app/MousePointer.h"
#include "platform/core/Math.h"
#include "platform/input/InputEvent.h"

namespace platform {
class Engine;
class SdlPresentation;
}  // namespace platform

namespace app {

// Plays a headless script against a running game with a fixed 1/60 s step. Pointer commands take
// screenshot pixels (origin top-left) and reach the game as mouse input through the real input path.
class HeadlessDriver {
 public:
  static constexpr double kStep = 1.0 / 60.0;
  // Where the centre of a board cell is on screen (pixels, origin lower-left), if there is a board.
  using CellLocator = std::function<std::optional<platform::Vec2>(int column, int row)>;

  HeadlessDriver(platform::Engine& engine, platform::SdlPresentation& presentation);
  static void SetCellLocator(CellLocator locator);

  // Runs the commands in order. Returns 0 when all ran (or `quit` came), 2 when one could not be carried
  // out; that one is reported on stderr as "error: line N: ...".
  int Run(const std::vector<ScriptCommand>& commands);

 private:
  // Carries out one command; returns an error text when it cannot.
  std::optional<std::string> Execute(const ScriptCommand& command);
  // Presses and releases a button of the virtual game controller, plugging it in first.
  std::optional<std::string> PressPad(const std::string& name);
  void Frames(int count);
  void Pointer(platform::InputEvent::Kind kind, const platform::Vec2& screen);
  void Tap(const platform::Vec2& screen);
  platform::Vec2 FromScreenshotPixels(float x, float y) const;

  platform::Engine& mEngine;
  platform::SdlPresentation& mPresentation;
  bool mQuit = false;
  MousePointer mMouse;
};

}  // namespace app

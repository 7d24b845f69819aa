#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/InputEvent.h"
#include "platform/input/InputState.h"
#include "platform/render/PixelImage.h"
#include "platform/ui/UiEventSystem.h"

namespace platform {

class OffscreenTarget;
class SdlGamePads;
class Renderer;
class SdlVideo;
class Window;

struct PresentationOptions {
  // Draws into memory with SDL's dummy video driver: no display needed.
  bool headless = true;
  bool fullscreen = false;
  std::string title = "fruitlink";
  // Empty: "Fonts/Game.ttc" under the assets when present, else the system CJK font.
  std::string fontPath;
  // Where the screenshot key saves; empty: the current folder.
  std::string screenshotDir;
  // The mouse also reports as a finger, so that touch-driven game code plays with a mouse.
  bool mouseTouches = true;
  // Headless only: false draws nothing per frame, and Capture draws on demand.
  bool drawEachFrame = true;
};

// The engine's window, drawing and input over SDL2: reads SDL's events into the frame's InputState (which
// the Input facade reads while this presentation lives), delivers pointer changes to the UI, and draws
// the scene. In a window, F12 saves a screenshot and closing the window asks the engine to quit. When no
// window can be opened it falls back to drawing offscreen; when nothing can draw, frames still run.
// The engine must outlive it; the caller hands it to Engine::SetPresentation.
class SdlPresentation : public Presentation {
 public:
  SdlPresentation(Engine& engine, PresentationOptions options);
  ~SdlPresentation() override;
  SdlPresentation(const SdlPresentation&) = delete;
  SdlPresentation& operator=(const SdlPresentation&) = delete;

  void PollInput() override;
  void DispatchUiEvents() override;
  void Draw() override;

  // The current frame as a PNG file; false (and an error line) when there is no picture or no file.
  bool SaveScreenshot(const std::string& path);
  // The current frame: headless, the last one drawn; in a window, the scene drawn again now.
  PixelImage Capture();
  // Queues an event for the next PollInput, after SDL's own (tests and the headless driver).
  void InjectEvent(const InputEvent& event);

  // The game controllers; in a window they are watched from the start, headless from the first use.
  SdlGamePads& GetPads();

  InputState& GetInput() { return mInput; }
  UiEventSystem& GetUiEvents() { return mUi; }
  bool HasWindow() const { return mWindow != nullptr; }
  bool CanDraw() const { return mRenderer != nullptr; }
  // True unless a window draws through the GPU.
  bool DrawsInSoftware() const;
  // The renderer, once there is a target to draw into (measurements read what it has made).
  const Renderer* Drawing() const { return mRenderer.get(); }
  const std::string& FontPath() const { return mFontPath; }

 private:
  void Apply(const InputEvent& event);
  // Gives the engine the screen size the display asks for (the browser's canvas); true if it changed.
  bool FollowDisplay();
  // Matches the drawing target to the engine's screen size.
  void FitTarget();
  // False when the frame equals the one already on the target.
  bool Render();
  std::string NextScreenshotPath() const;

  Engine& mEngine;
  PresentationOptions mOptions;
  std::string mFontPath;
  std::unique_ptr<SdlVideo> mVideo;
  // Declared after the video: controllers close before SDL's events stop.
  std::unique_ptr<SdlGamePads> mPads;
  std::unique_ptr<Window> mWindow;
  std::unique_ptr<OffscreenTarget> mOffscreen;
  // Declared after the targets so that it goes first: it must not outlive their SDL renderer.
  std::unique_ptr<Renderer> mRenderer;
  int mWidth = 0;
  int mHeight = 0;
  bool mDrawn = false;
  bool mScreenshotPending = false;
  // The next presented frame is shown whole: the last drawn one was only captured.
  bool mPresentAll = false;
  InputState mInput;
  const InputState* mPreviousInput = nullptr;
  UiEventSystem mUi;
  std::vector<InputEvent> mInjected;
  // Input that arrived after a tap in the same frame, for the frames after.
  std::deque<InputEvent> mWaiting;
};

}  // namespace platform

/*
 * Runs one frame's input, UI delivery and drawing over SDL. PollInput gathers SDL, controller and
 * injected events through one ordered queue and feeds them to mInput; DispatchUiEvents then hands
 * the resulting pointer actions to the UI, and Draw renders the scene and presents it. Drawing
 * goes to the window when there is one and otherwise to an offscreen surface, which Render
 * rebuilds when the engine's screen size changes. Capture and the screenshot path share that same
 * Render step and have to read the pixels before anything is presented.
 */
#include "platform/sdl/SdlPresentation.h"

#include <ctime>
#include <filesystem>
#include <utility>

#include <SDL.h>

#include "platform/core/Guard.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Font.h"
#include "platform/sdl/OffscreenTarget.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/SdlEvents.h"
#include "platform/sdl/SdlGamePads.h"
#include "platform/sdl/SdlVideo.h"
#include "platform/sdl/Window.h"

namespace platform {

SdlPresentation::SdlPresentation(Engine& engine, PresentationOptions options)
    : mEngine(engine), mOptions(std::move(options)) {
  mFontPath = mOptions.fontPath.empty() ? Font::Locate(mEngine.Options().assetsDir) : mOptions.fontPath;
  mWidth = mEngine.ScreenWidth();
  mHeight = mEngine.ScreenHeight();
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, mOptions.mouseTouches ? "1" : "0");
  if (!mOptions.headless) {
    mVideo = std::make_unique<SdlVideo>(false);
    if (mVideo->Ok()) {
      mWindow = std::make_unique<Window>(WindowOptions{mOptions.title, mWidth, mHeight, mOptions.fullscreen});
      if (!mWindow->Ok())
        mWindow.reset();
    }
    // A video system that started but gave no window is kept, so its events are still polled while
    // drawing goes offscreen. One that failed is dropped here, and the dummy driver takes its
    // place below.
    if (!mWindow) {
      Log::Error("No window could be opened; drawing offscreen instead.");
      if (!mVideo->Ok())
        mVideo.reset();
    }
  }
  if (!mVideo)
    mVideo = std::make_unique<SdlVideo>(true);
  if (mWindow) {
    // The engine takes the display's size before anything is drawn, so the first frame already has
    // the right dimensions.
    FollowDisplay();
    mPads = std::make_unique<SdlGamePads>();
    mRenderer = std::make_unique<Renderer>(mWindow->Sdl(), mFontPath);
  } else {
    FitTarget();
  }
  // Remembered so that the destructor can put the earlier source back; mInput is a member and must
  // not stay registered after this object is gone.
  mPreviousInput = Input::Source();
  Input::SetSource(&mInput);
}

SdlPresentation::~SdlPresentation() {
  // If another source was installed in the meantime it stays; restoring unconditionally would
  // throw it out.
  if (Input::Source() == &mInput)
    Input::SetSource(mPreviousInput);
  mRenderer.reset();
  mOffscreen.reset();
  mWindow.reset();
}

SdlGamePads& SdlPresentation::GetPads() {
  if (!mPads)
    mPads = std::make_unique<SdlGamePads>();
  return *mPads;
}

void SdlPresentation::PollInput() {
  mInput.NewFrame();
  // Before the events, so that fingers are placed on the screen size they were made on.
  if (mWindow && FollowDisplay() && mRenderer)
    mRenderer->Invalidate();
  // Events held back from earlier frames come first; once one waits, the later ones wait behind it.
  std::deque<InputEvent> earlier = std::exchange(mWaiting, {});
  // mWaiting has just been emptied, so finding it non-empty here means that an event of this very
  // call was held back. If the second of three events must wait, the third is queued behind it
  // even if it could be applied now, which keeps a release from overtaking its press.
  const auto offer = [this](const InputEvent& event) {
    if (!mWaiting.empty() || mInput.WaitsForNextFrame(event))
      mWaiting.push_back(event);
    else
      Apply(event);
  };
  for (const InputEvent& event : earlier)
    offer(event);
  if (mVideo && mVideo->Ok()) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
      // The window's picture may be lost or resized: the next frame must be drawn whatever it shows.
      if (event.type == SDL_WINDOWEVENT && mRenderer)
        mRenderer->Invalidate();
      // Both translators see the same SDL event; its screen result, if any, is offered before its
      // controller results.
      if (const auto translated =
              SdlEvents::Translate(event, mEngine.ScreenWidth(), mEngine.ScreenHeight())) {
        offer(*translated);
      }
      if (mPads) {
        for (const InputEvent& pad : mPads->Translate(event))
          offer(pad);
      }
    }
  }
  // Swapped out before the loop, so each injected event is offered once; one that has to wait
  // moves to mWaiting and is not injected again.
  const std::vector<InputEvent> injected = std::exchange(mInjected, {});
  for (const InputEvent& event : injected)
    offer(event);
}

void SdlPresentation::DispatchUiEvents() {
  // The actions come from the input state PollInput filled, so this has to run after it in the
  // same frame.
  for (const PointerAction& action : mInput.PointerActions())
    mUi.Push(action);
  mUi.Dispatch(mEngine.GetScene(), mEngine.ScreenWidth(), mEngine.ScreenHeight());
}

void SdlPresentation::Draw() {
  // Headless with drawEachFrame off, a frame costs no drawing unless a screenshot was asked for.
  if (!mWindow && !mOptions.drawEachFrame && !mScreenshotPending)
    return;
  // The screenshot reads a frame drawn for it: after a frame that drew nothing a GPU's back buffer
  // holds no defined picture.
  if (mScreenshotPending && mRenderer)
    mRenderer->Invalidate();
  const bool drawn = Render();
  if (mScreenshotPending) {
    // Cleared before reading and saving, so a failed save is not tried again on every following
    // frame.
    mScreenshotPending = false;
    const std::string path = NextScreenshotPath();
    const PixelImage image =
        mWindow ? mWindow->ReadPixels() : (mOffscreen ? mOffscreen->ReadPixels() : PixelImage{});
    if (image.SavePng(path))
      Log::Info("Saved a screenshot to " + path + ".");
  }
  // An unchanged frame is still on the screen.
  if (mWindow && drawn) {
    // The exchange stands first so that it runs whatever the renderer says. After a capture the
    // whole picture is shown once; later frames pass just the drawn areas, or null when the
    // renderer has none to give. A frame that drew nothing never gets here, so the flag waits for
    // the next drawn one.
    const bool onlyChanged = !std::exchange(mPresentAll, false) && mRenderer && mRenderer->DrawnAreas();
    mWindow->Present(onlyChanged ? &*mRenderer->DrawnAreas() : nullptr,
                     mRenderer && mRenderer->ShowedNewPictures());
  }
}

bool SdlPresentation::SaveScreenshot(const std::string& path) {
  const PixelImage image = Capture();
  if (image.Empty()) {
    Log::Error("No picture for the screenshot '" + path + "'.");
    return false;
  }
  if (!image.SavePng(path))
    return false;
  Log::Info("Saved a screenshot to " + path + ".");
  return true;
}

PixelImage SdlPresentation::Capture() {
  if (mWindow) {
    // What was presented is gone from the back buffer; draw the same scene again without presenting.
    if (mRenderer)
      mRenderer->Invalidate();
    Render();
    // The next frame is compared with this one, which was not shown.
    mPresentAll = true;
    return mWindow->ReadPixels();
  }
  // Without a drawing every frame the last picture is stale.
  if (!mOptions.drawEachFrame || !mDrawn || mWidth != mEngine.ScreenWidth() ||
      mHeight != mEngine.ScreenHeight())
    Render();
  // Also reached without a fresh Render, when the last offscreen picture still has the engine's
  // size. Without a target the image is empty, which SaveScreenshot reports as a failure.
  return mOffscreen ? mOffscreen->ReadPixels() : PixelImage{};
}

bool SdlPresentation::DrawsInSoftware() const {
  return !mWindow || mWindow->IsSoftware();
}

void SdlPresentation::InjectEvent(const InputEvent& event) {
  mInjected.push_back(event);
}

// Quit and screenshot requests act here and not on arrival, so one that is held back takes effect
// in the later frame that applies it. Both are still fed to mInput like other events.
void SdlPresentation::Apply(const InputEvent& event) {
  if (event.kind == InputEvent::Kind::kQuit)
    mEngine.RequestQuit();
  if (event.kind == InputEvent::Kind::kScreenshot)
    mScreenshotPending = true;
  mInput.Feed(event);
}

bool SdlPresentation::FollowDisplay() {
  // Needs a window; the callers check for one first.
  const std::optional<ScreenSize> size = mWindow->FollowDisplay();
  if (!size)
    return false;
  mEngine.SetScreenSize(size->width, size->height);
  // The window has already taken this size, so recording it here keeps FitTarget from setting it a
  // second time.
  mWidth = size->width;
  mHeight = size->height;
  return true;
}

void SdlPresentation::FitTarget() {
  const int width = mEngine.ScreenWidth();
  const int height = mEngine.ScreenHeight();
  if (mWindow) {
    // Catches a size the engine was given by some route other than FollowDisplay.
    if (width != mWidth || height != mHeight)
      mWindow->SetScreenSize(width, height);
    mWidth = width;
    mHeight = height;
    return;
  }
  if (mOffscreen && mOffscreen->Width() == width && mOffscreen->Height() == height)
    return;
  // The old renderer draws into the old target, so it must go before the assignment below destroys
  // that target.
  mRenderer.reset();
  mOffscreen = std::make_unique<OffscreenTarget>(width, height);
  mWidth = width;
  mHeight = height;
  // The new surface holds no picture yet; this makes Capture draw before reading it.
  mDrawn = false;
  if (mOffscreen->Ok()) {
    mRenderer = std::make_unique<Renderer>(mOffscreen->Sdl(), mFontPath);
    mRenderer->SetTargetSurface(mOffscreen->Surface());
  } else {
    Log::Error("Nothing can be drawn; frames run without pictures.");
  }
}

bool SdlPresentation::Render() {
  FitTarget();
  if (!mRenderer)
    return false;
  bool drawn = false;
  // An exception while drawing leaves drawn false, so Draw presents nothing for that frame and the
  // loop goes on.
  RunGuarded(
      [&] { drawn = mRenderer->Draw(mEngine.GetScene(), mWidth, mHeight, mEngine.GetClock().unscaledTime); },
      [] { return "Drawing the frame"; });
  mDrawn = true;
  return drawn;
}

std::string SdlPresentation::NextScreenshotPath() const {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::filesystem::path dir = mOptions.screenshotDir.empty()
                                        ? std::filesystem::path(".")
                                        : std::filesystem::path(mOptions.screenshotDir);
  std::filesystem::path path = dir / ("screenshot-" + std::string(stamp) + ".png");
  std::error_code ec;
  // A second shot within the same second gets the suffix "-2", the next "-3". With the error code,
  // exists does not throw and returns false on failure, which ends the loop.
  for (int n = 2; std::filesystem::exists(path, ec); ++n) {
    path = dir / ("screenshot-" + std::string(stamp) + "-" + std::to_string(n) + ".png");
  }
  return path.string();
}

}  // namespace platform

/*
 * Runs the game one frame at a time, advancing the clock first because the later stages take their
 * time steps from it. A new engine makes itself current and remembers the one before, which its
 * destructor restores, so nested engines must be destroyed in reverse order of creation. A
 * requested scene change waits as a pending name until the end of the step.
 */
#include "platform/core/Engine.h"

#include <cassert>

#include "platform/core/Log.h"

namespace platform {

namespace {
Engine* gCurrent = nullptr;
}  // namespace

Engine::Engine(EngineOptions options)
    : mOptions(std::move(options)),
      mRandom(mOptions.seed),
      mResources(mOptions.assetsDir),
      mPrefs(mOptions.prefsPath.empty() ? PrefsStore::OpenInMemory()
                                        : PrefsStore::OpenFile(mOptions.prefsPath)),
      mPrevious(gCurrent) {
  gCurrent = this;
}

Engine::~Engine() {
  // Destruction hooks may still reach the engine through the facades.
  mScene.Clear(true);
  mRoutines.Clear();
  mTweens.Clear();
  gCurrent = mPrevious;
}

Engine& Engine::Current() {
  assert(gCurrent != nullptr && "no engine is running");
  return *gCurrent;
}

bool Engine::HasCurrent() {
  return gCurrent != nullptr;
}

void Engine::SetScreenSize(int width, int height) {
  // Sizes below 1 become 1, so that a screen size set here cannot make Screen::Aspect divide by
  // zero.
  mOptions.screenWidth = width > 0 ? width : 1;
  mOptions.screenHeight = height > 0 ? height : 1;
}

AudioService& Engine::GetAudio() {
  if (!mAudio)
    mAudio = OpenAudioService(mOptions.audioMode);
  return *mAudio;
}

void Engine::Step(double realSeconds) {
  mClock.Advance(realSeconds);
  const long frame = mClock.frameCount;
  if (mPresentation != nullptr) {
    mPresentation->PollInput();
    mPresentation->DispatchUiEvents();
  }
  mScene.RunFirstFrameHooks();
  mScene.RunFrameHooks();
  mRoutines.Advance(mClock.deltaTime, mClock.unscaledDeltaTime, frame);
  mTweens.Advance(mClock.deltaTime, mClock.unscaledDeltaTime, frame);
  mScene.RunDelayedDestruction(mClock.deltaTime);
  if (mPresentation != nullptr)
    mPresentation->Draw();
  // Tests the pointer rather than calling GetAudio(), which would open the service. Unscaled time
  // keeps sound independent of the game's time scale.
  if (mAudio)
    mAudio->Render(mClock.unscaledDeltaTime);
  if (mPendingScene) {
    const std::string name = std::move(*mPendingScene);
    // Cleared before loading, so that a request made during the load is kept for the end of the
    // next step.
    mPendingScene.reset();
    LoadSceneNow(name);
  }
}

void Engine::RequestScene(const std::string& name) {
  mPendingScene = name;
}

bool Engine::LoadSceneNow(const std::string& name) {
  const std::shared_ptr<const SceneData> data = mResources.LoadScene(name);
  if (!data) {
    Log::Error("Scene '" + name + "' was not found in " + mResources.FileFor("Scenes/" + name, ".json") +
               ".");
    return false;
  }
  // The loaded data is shared and const, so a missing name is filled in on a copy.
  SceneData named = *data;
  if (named.name.empty())
    named.name = name;
  mScene.Load(named);
  return true;
}

}  // namespace platform

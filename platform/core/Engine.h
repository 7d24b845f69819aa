#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/AudioService.h"
#include "platform/core/PrefsStore.h"
#include "platform/core/Random.h"
#include "platform/core/ResourceCache.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Tween.h"

namespace platform {

struct EngineOptions {
  int screenWidth = 540;
  int screenHeight = 960;
  // The resource root: the baked assets folder. Empty (unit tests): only resources registered in memory.
  std::string assetsDir;
  // The preferences store file; empty keeps the store in memory.
  std::string prefsPath;
  std::optional<std::uint64_t> seed;
  // Speakers in a window; the silent loopback device in tests and the headless mode.
  AudioService::Mode audioMode = AudioService::Mode::kLoopback;
};

// The stages of a frame that need a window, a display or input devices; the headless engine in unit
// tests runs without one.
class Presentation {
 public:
  virtual ~Presentation() = default;
  virtual void PollInput() {}
  virtual void DispatchUiEvents() {}
  virtual void Draw() {}
};

// One running game: scene, clocks, routines, tweens, resources, preferences and random source.
// Exactly one engine is current at a time; the static facades (Time, Prefs, Random, Resources,
// SceneManager, Screen) reach it.
//
// Order of work inside a frame: input, UI events, first-frame hooks, per-frame hooks, routines,
// tweens, delayed destruction, drawing, scene change.
class Engine {
 public:
  explicit Engine(EngineOptions options);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool HasCurrent();

  Scene& GetScene() { return mScene; }
  Clock& GetClock() { return mClock; }
  ResourceCache& GetResources() { return mResources; }
  PrefsStore& GetPrefs() { return *mPrefs; }
  RandomSource& GetRandom() { return mRandom; }
  RoutineRunner& GetRoutines() { return mRoutines; }
  TweenRunner& GetTweens() { return mTweens; }
  // Opened on first use, so that a game without sound never touches the audio system.
  AudioService& GetAudio();
  const EngineOptions& Options() const { return mOptions; }

  int ScreenWidth() const { return mOptions.screenWidth; }
  int ScreenHeight() const { return mOptions.screenHeight; }
  void SetScreenSize(int width, int height);

  // Not owned; must outlive its use by the engine, or be reset to nullptr.
  void SetPresentation(Presentation* presentation) { mPresentation = presentation; }
  Presentation* GetPresentation() const { return mPresentation; }

  // Runs one frame that took `realSeconds` of wall-clock time.
  void Step(double realSeconds);
  // Loads the named scene at the end of the frame (the last request of a frame wins).
  void RequestScene(const std::string& name);
  // Loads the named scene now; false (and an error line) when there is no such scene.
  bool LoadSceneNow(const std::string& name);

  void RequestQuit() { mQuitRequested = true; }
  bool QuitRequested() const { return mQuitRequested; }

 private:
  EngineOptions mOptions;
  Clock mClock;
  RandomSource mRandom;
  ResourceCache mResources;
  std::unique_ptr<PrefsStore> mPrefs;
  RoutineRunner mRoutines;
  TweenRunner mTweens;
  std::unique_ptr<AudioService> mAudio;
  Scene mScene;
  Presentation* mPresentation = nullptr;
  std::optional<std::string> mPendingScene;
  bool mQuitRequested = false;
  Engine* mPrevious = nullptr;
};

}  // namespace platform

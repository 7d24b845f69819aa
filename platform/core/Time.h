#pragma once

namespace platform {

// The engine's clocks for one frame: scaled game time (stops at time scale 0), unscaled time and the
// frame counter. A frame's elapsed time is capped so that a stall does not make timers jump.
class Clock {
 public:
  static constexpr double kMaxFrameSeconds = 1.0 / 3.0;

  // Starts a new frame that took `realSeconds` of wall-clock time.
  void Advance(double realSeconds);

  double deltaTime = 0;          // scaled, capped
  double unscaledDeltaTime = 0;  // capped
  double gameTime = 0;           // sum of deltaTime
  double unscaledTime = 0;       // sum of unscaledDeltaTime
  double timeScale = 1;
  long frameCount = 0;
  int targetFrameRate = 60;
  int vSyncCount = 0;
};

// The current engine's clock for game code.
class Time {
 public:
  static float DeltaTime();
  static float UnscaledDeltaTime();
  static double GameTime();
  static double UnscaledTime();
  static float TimeScale();
  static void SetTimeScale(float scale);
  static long FrameCount();
  static int TargetFrameRate();
  static void SetTargetFrameRate(int framesPerSecond);
  static int VSyncCount();
  static void SetVSyncCount(int count);
};

}  // namespace platform

/*
 * Moves a Clock on by one frame and gives game code static access to the current engine's clock.
 * The accessors look the engine up on each call, so a changed time scale first affects deltaTime
 * at the next Advance.
 */
#include "platform/core/Time.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace platform {

void Clock::Advance(double realSeconds) {
  // A 2 s stall counts as 1/3 s, and a negative time as 0.
  unscaledDeltaTime = std::clamp(realSeconds, 0.0, kMaxFrameSeconds);
  deltaTime = unscaledDeltaTime * timeScale;
  unscaledTime += unscaledDeltaTime;
  gameTime += deltaTime;
  ++frameCount;
}

namespace {
Clock& CurrentClock() {
  return Engine::Current().GetClock();
}
}  // namespace

float Time::DeltaTime() {
  return static_cast<float>(CurrentClock().deltaTime);
}
float Time::UnscaledDeltaTime() {
  return static_cast<float>(CurrentClock().unscaledDeltaTime);
}
double Time::GameTime() {
  return CurrentClock().gameTime;
}
double Time::UnscaledTime() {
  return CurrentClock().unscaledTime;
}
float Time::TimeScale() {
  return static_cast<float>(CurrentClock().timeScale);
}
void Time::SetTimeScale(float scale) {
  // A negative scale becomes 0, so game time can stop but not run backwards.
  CurrentClock().timeScale = std::max(0.0f, scale);
}
long Time::FrameCount() {
  return CurrentClock().frameCount;
}
int Time::TargetFrameRate() {
  return CurrentClock().targetFrameRate;
}
void Time::SetTargetFrameRate(int framesPerSecond) {
  CurrentClock().targetFrameRate = framesPerSecond;
}
int Time::VSyncCount() {
  return CurrentClock().vSyncCount;
}
void Time::SetVSyncCount(int count) {
  CurrentClock().vSyncCount = count;
}

}  // namespace platform

#include "platform/openal/AudioDevice.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/PlaybackClock.h"
#include "platform/audio/SilentVoice.h"
#include "platform/core/Log.h"
#include "platform/openal/OpenAlContext.h"
#include "platform/openal/OpenAlVoice.h"

namespace platform {

namespace {

constexpr int kLoopbackRate = 44100;
// One call never renders more than this, so a bogus frame time cannot ask for an unbounded buffer.
constexpr double kMaxRenderSeconds = 10.0;

}  // namespace

struct AudioDevice::Impl {
  Mode mode = Mode::kLoopback;
  // Null when OpenAL is unusable; voices are then silent stand-ins timed by `clock`.
  std::shared_ptr<OpenAlContext> al;
  std::shared_ptr<PlaybackClock> clock = std::make_shared<PlaybackClock>();
  int sampleRate = kLoopbackRate;
  // Frames are counted against the total time asked for, so rounding each call never drifts.
  double requestedSeconds = 0;
  long long renderedFrames = 0;
  std::vector<std::int16_t> rendered;
};

AudioDevice::AudioDevice(Mode mode) : mImpl(std::make_unique<Impl>()) {
  if (mode == Mode::kSpeakers) {
    mImpl->al = OpenAlContext::OpenSpeakers();
    if (mImpl->al) {
      mImpl->mode = Mode::kSpeakers;
      mImpl->sampleRate = mImpl->al->SampleRate();
      return;
    }
    Log::Error("No sound device; sound runs silent.");
  }
  mImpl->al = OpenAlContext::OpenLoopback(kLoopbackRate);
}

AudioDevice::~AudioDevice() = default;

AudioDevice::Mode AudioDevice::ActiveMode() const {
  return mImpl->mode;
}

std::unique_ptr<AudioVoice> AudioDevice::CreateVoice() {
  if (mImpl->al)
    return std::make_unique<OpenAlVoice>(mImpl->al);
  return std::make_unique<SilentVoice>(mImpl->clock);
}

void AudioDevice::Render(double seconds) {
  Impl& impl = *mImpl;
  impl.rendered.clear();
  // The speakers keep their own time.
  if (impl.mode != Mode::kLoopback || !std::isfinite(seconds) || seconds <= 0)
    return;
  impl.requestedSeconds += std::min(seconds, kMaxRenderSeconds);
  const long long target = std::llround(impl.requestedSeconds * impl.sampleRate);
  const int frames = static_cast<int>(target - impl.renderedFrames);
  if (frames <= 0)
    return;
  impl.renderedFrames = target;
  impl.rendered.assign(static_cast<std::size_t>(frames) * 2, 0);
  if (impl.al)
    impl.al->Render(impl.rendered.data(), frames);
  impl.clock->seconds = double(impl.renderedFrames) / impl.sampleRate;
}

const std::vector<std::int16_t>& AudioDevice::LastRendered() const {
  return mImpl->rendered;
}

int AudioDevice::SampleRate() const {
  return mImpl->sampleRate;
}

}  // namespace platform

#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// An open OpenAL device with its one context. Voices hold it weakly: once the owning AudioDevice lets
// go, the context is gone and their sources with it.
class OpenAlContext {
 public:
  // Mixes `frames` frames into the buffer (ALC_SOFT_loopback's alcRenderSamplesSOFT).
  using RenderSamples = void (*)(ALCdevice* device, ALCvoid* buffer, ALCsizei frames);

  // The default output device, or nullptr when the machine has none (or it cannot take a context).
  static std::shared_ptr<OpenAlContext> OpenSpeakers();
  // A loopback device rendering 16-bit stereo at this rate on request, or nullptr (with an error line)
  // when this OpenAL cannot provide one.
  static std::shared_ptr<OpenAlContext> OpenLoopback(int sampleRate);

  OpenAlContext(ALCdevice* device, ALCcontext* context, RenderSamples render, int sampleRate);
  ~OpenAlContext();
  OpenAlContext(const OpenAlContext&) = delete;
  OpenAlContext& operator=(const OpenAlContext&) = delete;

  // Makes this the context that AL calls go to and clears any stale error; false if that failed.
  bool MakeCurrent() const;
  bool IsLoopback() const { return mRender != nullptr; }
  int SampleRate() const { return mSampleRate; }
  // Loopback only: mixes the next `frames` frames of interleaved stereo into `out`.
  void Render(std::int16_t* out, int frames) const;

 private:
  ALCdevice* mDevice;
  ALCcontext* mContext;
  RenderSamples mRender;
  int mSampleRate;
};

// The device's pending ALC error as text.
std::string AlcErrorText(ALCdevice* device);

// True when no AL error is pending; otherwise logs one line naming the step that failed.
bool CheckAl(const char* step);

}  // namespace platform

#pragma once

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <cstdint>
#include <memory>

namespace platform {

// An open OpenAL device with its one context. Voices hold it weakly: once the owning AudioDevice lets
// go, the context is gone and their sources with it.
class OpenAlContext {
 public:
  // The default output device, or nullptr when the machine has none (or it cannot take a context).
  static std::shared_ptr<OpenAlContext> OpenSpeakers();
  // A loopback device rendering 16-bit stereo at this rate on request, or nullptr (with an error line)
  // when this OpenAL cannot provide one.
  static std::shared_ptr<OpenAlContext> OpenLoopback(int sampleRate);

  OpenAlContext(ALCdevice* device, ALCcontext* context, LPALCRENDERSAMPLESSOFT render, int sampleRate);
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
  LPALCRENDERSAMPLESSOFT mRender;
  int mSampleRate;
};

// True when no AL error is pending; otherwise logs one line naming the step that failed.
bool CheckAl(const char* step);

}  // namespace platform

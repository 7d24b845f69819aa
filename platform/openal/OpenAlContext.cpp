/*
 * Owns an OpenAL device and its context as a pair, from opening to teardown in the destructor. The
 * speakers are opened here, while loopback is delegated to OpenAlLoopback. Reading an OpenAL error
 * also clears it, so MakeCurrent empties the AL error before a step and CheckAl then reports what
 * came after.
 */
#include "platform/openal/OpenAlContext.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/openal/OpenAlBackend.h"

namespace platform {

std::string AlcErrorText(ALCdevice* device) {
  const ALCenum error = alcGetError(device);
  const ALCchar* text = alcGetString(device, error);
  return text != nullptr ? text : "error " + std::to_string(error);
}

std::shared_ptr<OpenAlContext> OpenAlContext::OpenSpeakers() {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (device == nullptr)
    return nullptr;
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (context == nullptr) {
    // The error text is queried from the device, so it has to be built before the device closes.
    Log::Error("The sound device refused a context (" + AlcErrorText(device) + ").");
    alcCloseDevice(device);
    return nullptr;
  }
  ALCint rate = 0;
  alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
  // From here the object owns both handles, and a failed MakeCurrent releases them through the
  // destructor. The null render function marks this as no loopback, which makes Render do nothing.
  // A rate query that yields 0 falls back to 44100.
  auto opened = std::make_shared<OpenAlContext>(device, context, nullptr, rate > 0 ? rate : 44100);
  if (!opened->MakeCurrent())
    return nullptr;
  StartSpeakers();
  return opened;
}

std::shared_ptr<OpenAlContext> OpenAlContext::OpenLoopback(int sampleRate) {
  return OpenAlLoopback(sampleRate);
}

OpenAlContext::OpenAlContext(ALCdevice* device, ALCcontext* context, RenderSamples render, int sampleRate)
    : mDevice(device), mContext(context), mRender(render), mSampleRate(sampleRate) {}

OpenAlContext::~OpenAlContext() {
  // A context may not be destroyed while current, and a device may not close with a live context.
  if (alcGetCurrentContext() == mContext)
    alcMakeContextCurrent(nullptr);
  alcDestroyContext(mContext);
  if (alcCloseDevice(mDevice) != ALC_TRUE)
    Log::Error("The sound device did not close cleanly.");
}

bool OpenAlContext::MakeCurrent() const {
  // The switch is skipped when this context is already current.
  if (alcGetCurrentContext() != mContext && alcMakeContextCurrent(mContext) != ALC_TRUE) {
    Log::Error("OpenAL could not make its context current (" + AlcErrorText(mDevice) + ").");
    return false;
  }
  alGetError();
  return true;
}

void OpenAlContext::Render(std::int16_t* out, int frames) const {
  if (mRender != nullptr && frames > 0)
    mRender(mDevice, out, frames);
}

bool CheckAl(const char* step) {
  const ALenum error = alGetError();
  if (error == AL_NO_ERROR)
    return true;
  const ALchar* text = alGetString(error);
  Log::Error(std::string("OpenAL failed to ") + step + " (" + (text != nullptr ? text : "unknown error") +
             ").");
  return false;
}

}  // namespace platform

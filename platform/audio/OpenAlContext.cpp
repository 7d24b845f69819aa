/*
 * Opens an OpenAL device with one context, either on the default output or as a loopback device
 * that renders into memory on request. Both openers hand device and context to an OpenAlContext,
 * whose destructor releases them, and return it only after it has been made current. A non-null
 * render function is what marks a context as loopback. CheckAl reports errors of AL calls, which
 * go to the current context.
 */
#include "platform/audio/OpenAlContext.h"

#include <string>

#include "platform/Log.h"

namespace platform {

namespace {

// alcGetError clears the code it returns, so it is read once and kept for the fallback text.
// Callers need the device still open, which is why they log before closing it.
std::string AlcErrorText(ALCdevice* device) {
  const ALCenum error = alcGetError(device);
  const ALCchar* text = alcGetString(device, error);
  return text != nullptr ? text : "error " + std::to_string(error);
}

template <typename Function>
Function LoadAlcFunction(const char* name) {
  return reinterpret_cast<Function>(alcGetProcAddress(nullptr, name));
}

}  // namespace

std::shared_ptr<OpenAlContext> OpenAlContext::OpenSpeakers() {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (device == nullptr)
    return nullptr;
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (context == nullptr) {
    Log::Error("The sound device refused a context (" + AlcErrorText(device) + ").");
    alcCloseDevice(device);
    return nullptr;
  }
  ALCint rate = 0;
  alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
  // A device that reports no usable rate is taken to run at 44100 Hz. The null render function
  // makes IsLoopback false and Render a no-op.
  auto opened = std::make_shared<OpenAlContext>(device, context, nullptr, rate > 0 ? rate : 44100);
  // On failure `opened` goes out of scope, and its destructor destroys the context and closes the
  // device; closing them here as well would release them twice.
  if (!opened->MakeCurrent())
    return nullptr;
  return opened;
}

std::shared_ptr<OpenAlContext> OpenAlContext::OpenLoopback(int sampleRate) {
  if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) {
    Log::Error("OpenAL has no loopback device; sound runs on silent stand-ins.");
    return nullptr;
  }
  // These are extension functions, looked up by name at run time; all three must be found before a
  // device is opened, so that this failure leaves nothing to close.
  const auto open = LoadAlcFunction<LPALCLOOPBACKOPENDEVICESOFT>("alcLoopbackOpenDeviceSOFT");
  const auto supported = LoadAlcFunction<LPALCISRENDERFORMATSUPPORTEDSOFT>("alcIsRenderFormatSupportedSOFT");
  const auto render = LoadAlcFunction<LPALCRENDERSAMPLESSOFT>("alcRenderSamplesSOFT");
  if (open == nullptr || supported == nullptr || render == nullptr) {
    Log::Error("OpenAL's loopback functions are missing; sound runs on silent stand-ins.");
    return nullptr;
  }
  ALCdevice* device = open(nullptr);
  if (device == nullptr) {
    Log::Error("OpenAL could not open a loopback device; sound runs on silent stand-ins.");
    return nullptr;
  }
  if (supported(device, sampleRate, ALC_STEREO_SOFT, ALC_SHORT_SOFT) != ALC_TRUE) {
    Log::Error("OpenAL's loopback device cannot render 16-bit stereo at " + std::to_string(sampleRate) +
               " Hz; sound runs on silent stand-ins.");
    alcCloseDevice(device);
    return nullptr;
  }
  // Key and value pairs ended by 0. They fix the format that Render writes: two 16-bit samples per
  // frame, so 100 frames fill 200 elements of `out`.
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                               ALC_STEREO_SOFT,
                               ALC_FORMAT_TYPE_SOFT,
                               ALC_SHORT_SOFT,
                               ALC_FREQUENCY,
                               sampleRate,
                               0};
  ALCcontext* context = alcCreateContext(device, attributes);
  if (context == nullptr) {
    Log::Error("OpenAL's loopback device refused a context (" + AlcErrorText(device) +
               "); sound runs on silent stand-ins.");
    alcCloseDevice(device);
    return nullptr;
  }
  auto opened = std::make_shared<OpenAlContext>(device, context, render, sampleRate);
  if (!opened->MakeCurrent())
    return nullptr;
  return opened;
}

OpenAlContext::OpenAlContext(ALCdevice* device, ALCcontext* context, LPALCRENDERSAMPLESSOFT render,
                             int sampleRate)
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
  if (alcGetCurrentContext() != mContext && alcMakeContextCurrent(mContext) != ALC_TRUE) {
    Log::Error("OpenAL could not make its context current (" + AlcErrorText(mDevice) + ").");
    return false;
  }
  // Reading the AL error resets it, so a later CheckAl does not blame its own step for an older
  // failure.
  alGetError();
  return true;
}

void OpenAlContext::Render(std::int16_t* out, int frames) const {
  if (mRender != nullptr && frames > 0)
    mRender(mDevice, out, frames);
}

bool CheckAl(const char* step) {
  // This read also clears the error, so a failure is reported once, by the first check after it.
  // Calls left unchecked before that are blamed on this step.
  const ALenum error = alGetError();
  if (error == AL_NO_ERROR)
    return true;
  const ALchar* text = alGetString(error);
  Log::Error(std::string("OpenAL failed to ") + step + " (" + (text != nullptr ? text : "unknown error") +
             ").");
  return false;
}

}  // namespace platform

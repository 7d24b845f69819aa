/*
 * Opens an OpenAL loopback device, which plays nothing itself: its mixed samples are fetched
 * through the render function handed to OpenAlContext. The extension, its functions, the device,
 * the format and the context are checked in that order, since each step needs the one before; a
 * failure at any of them is logged and gives a null pointer.
 */
#include "platform/openal/OpenAlBackend.h"

#include <AL/alext.h>

#include <string>

#include "platform/core/Log.h"

namespace platform {

namespace {

// The cast checks nothing, so Function must be the exact pointer type of the named function; an
// unknown name gives null.
template <typename Function>
Function LoadAlcFunction(const char* name) {
  return reinterpret_cast<Function>(alcGetProcAddress(nullptr, name));
}

}  // namespace

std::shared_ptr<OpenAlContext> OpenAlLoopback(int sampleRate) {
  if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) {
    Log::Error("OpenAL has no loopback device; sound runs on silent stand-ins.");
    return nullptr;
  }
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
  // Asked before the context is made, because the attributes below request this same format.
  if (supported(device, sampleRate, ALC_STEREO_SOFT, ALC_SHORT_SOFT) != ALC_TRUE) {
    Log::Error("OpenAL's loopback device cannot render 16-bit stereo at " + std::to_string(sampleRate) +
               " Hz; sound runs on silent stand-ins.");
    alcCloseDevice(device);
    return nullptr;
  }
  // Pairs of a name and its value; the single 0 ends the list.
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                               ALC_STEREO_SOFT,
                               ALC_FORMAT_TYPE_SOFT,
                               ALC_SHORT_SOFT,
                               ALC_FREQUENCY,
                               sampleRate,
                               0};
  ALCcontext* context = alcCreateContext(device, attributes);
  if (context == nullptr) {
    // The error text is read from the device, so the message has to be built before the device is
    // closed.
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

// A desktop's sound device plays as soon as it opens.
void StartSpeakers() {}

}  // namespace platform

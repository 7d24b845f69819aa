/*
 * Constructs an AudioDevice and returns it as an AudioService the caller owns.
 */
#include "platform/core/AudioService.h"

#include "platform/openal/AudioDevice.h"

namespace platform {

std::unique_ptr<AudioService> OpenAudioService(AudioService::Mode mode) {
  return std::make_unique<AudioDevice>(mode);
}

}  // namespace platform

#pragma once

#include <memory>

#include "platform/openal/OpenAlContext.h"

namespace platform {

// A loopback device rendering 16-bit stereo at this rate on request, or nullptr (with an error line)
// when this OpenAL cannot provide one.
std::shared_ptr<OpenAlContext> OpenAlLoopback(int sampleRate);

// Lets the speakers' context play: at once on the desktop; in a browser, which holds audio back until
// the player acts, at the first touch, click or key.
void StartSpeakers();

}  // namespace platform

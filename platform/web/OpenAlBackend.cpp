#include "platform/openal/OpenAlBackend.h"

#include <emscripten.h>

#include "platform/core/Log.h"

namespace platform {

namespace {

// Emscripten's OpenAL plays through one Web Audio context per AL context; browsers create them
// suspended and resume them only from within a user gesture's handler (a touch's end, not its start).
// clang-format off
EM_JS(void, ResumeAudioAtFirstGesture, (), {
  var events = ['pointerdown', 'pointerup', 'touchend', 'mousedown', 'click', 'keydown'];
  var resume = function() {
    var running = true;
    var contexts = (typeof AL !== 'undefined' && AL.contexts) ? AL.contexts : {};
    for (var id in contexts) {
      var context = contexts[id] && contexts[id].audioCtx;
      if (context && context.state !== 'running') {
        running = false;
        context.resume().catch(function(error) { console.error('Sound could not start: ' + error); });
      }
    }
    if (running)
      events.forEach(function(name) { document.removeEventListener(name, resume, true); });
  };
  events.forEach(function(name) { document.addEventListener(name, resume, true); });
});
// clang-format on

}  // namespace

std::shared_ptr<OpenAlContext> OpenAlLoopback(int) {
  Log::Error("OpenAL has no loopback device; sound runs on silent stand-ins.");
  return nullptr;
}

void StartSpeakers() {
  ResumeAudioAtFirstGesture();
}

}  // namespace platform

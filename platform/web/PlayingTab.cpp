#include "platform/web/PlayingTab.h"

#include <SDL.h>
#include <emscripten.h>

#include <utility>

#include "platform/core/Log.h"

namespace {

std::function<void()> gPlayHere;

// Reading the storage every step costs a slow phone part of its frame; a quarter of a second's delay in
// hearing of another page is not noticed.
constexpr double kReadEveryMs = 250;
double gReadAtMs = -kReadEveryMs;
bool gTakenElsewhere = false;

// The item "fruitlink-playing" names the page that has the game; each page names itself at random.
// clang-format off
EM_JS(void, ClaimGame, (), {
  if (!Module.fruitlinkTabId)
    Module.fruitlinkTabId = Date.now().toString(36) + '-' + Math.random().toString(36).slice(2);
  try {
    localStorage.setItem('fruitlink-playing', Module.fruitlinkTabId);
  } catch (error) {
  }
});

EM_JS(int, ClaimedElsewhere, (), {
  if (!Module.fruitlinkTabId)
    return 0;
  try {
    var holder = localStorage.getItem('fruitlink-playing');
    return holder !== null && holder !== Module.fruitlinkTabId ? 1 : 0;
  } catch (error) {
    return 0;
  }
});

// The page (loader.js) draws the notice; a page without it only pauses.
EM_JS(void, ShowNotice, (), {
  if (typeof Module.fruitlinkPlayingElsewhere === 'function')
    Module.fruitlinkPlayingElsewhere(function() { _fruitlink_play_here(); });
});
// clang-format on

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void fruitlink_play_here() {
  platform::web::PlayingTab::Take();
  if (gPlayHere)
    std::exchange(gPlayHere, nullptr)();
}

namespace platform::web {

void PlayingTab::Take() {
  ClaimGame();
  gTakenElsewhere = false;
  gReadAtMs = emscripten_get_now();
}

bool PlayingTab::TakenElsewhere() {
  const double nowMs = emscripten_get_now();
  if (nowMs - gReadAtMs >= kReadEveryMs) {
    gReadAtMs = nowMs;
    gTakenElsewhere = ClaimedElsewhere() == 1;
  }
  return gTakenElsewhere;
}

void PlayingTab::ShowPlayingElsewhere(std::function<void()> playHere) {
  gPlayHere = std::move(playHere);
  // The game pauses itself when its window loses the focus.
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&event);
  Log::Info("Another tab or window took the game; this one waits.");
  ShowNotice();
}

}  // namespace platform::web

/*
 * Connects the game with its page: the page can ask for the game's state as an object, and the
 * game reads the page's clock, memory use and canvas layout. A state request runs from JavaScript
 * into fruitlink_state_json, which calls the function kept in gStateJson and returns a malloc'd
 * text that the JavaScript side parses and frees.
 */
#include "platform/web/PageHooks.h"

#include <emscripten.h>
#include <emscripten/heap.h>
#include <emscripten/html5.h>
#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

std::function<std::string()> gStateJson;

// clang-format off
EM_JS(void, InstallStateHook, (), {
  Module['fruitlinkState'] = function() {
    var text = _fruitlink_state_json();
    var state = JSON.parse(UTF8ToString(text));
    _free(text);
    return state;
  };
});

EM_JS(void, PerformanceMark, (const char* name), {
  if (typeof performance === 'object' && performance.mark)
    performance.mark('fruitlink:' + UTF8ToString(name));
});
// clang-format on

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE char* fruitlink_state_json() {
  // With no function set the text is JSON's null, which still parses, so the page gets null.
  const std::string json = gStateJson ? gStateJson() : std::string("null");
  char* text = static_cast<char*>(std::malloc(json.size() + 1));
  if (text != nullptr)
    std::memcpy(text, json.c_str(), json.size() + 1);
  return text;
}

namespace platform::web {

void ExportStateHook(std::function<std::string()> stateJson) {
  gStateJson = std::move(stateJson);
  InstallStateHook();
}

double PageNowMs() {
  return emscripten_get_now();
}

void MarkStep(const char* name) {
  PerformanceMark(name);
}

std::size_t HeapInUse() {
  return mallinfo().uordblks;
}

std::size_t MemorySize() {
  return emscripten_get_heap_size();
}

Vec2 ScreenToPage(Vec2 screen, int screenWidth, int screenHeight) {
  int canvasWidth = 0;
  int canvasHeight = 0;
  emscripten_get_canvas_element_size("#canvas", &canvasWidth, &canvasHeight);
  double cssWidth = 0;
  double cssHeight = 0;
  emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
  // These sizes are divisors below; without a usable one the point goes back unconverted.
  if (canvasWidth <= 0 || canvasHeight <= 0 || screenWidth <= 0 || screenHeight <= 0)
    return screen;
  // SDL's letterbox: the largest scale that fits, centred.
  const float scale = std::min(static_cast<float>(canvasWidth) / static_cast<float>(screenWidth),
                               static_cast<float>(canvasHeight) / static_cast<float>(screenHeight));
  // A 2000 x 1200 canvas and an 800 x 600 screen give scale min(2.5, 2) = 2, left 200 and top 0;
  // at a CSS width of 1000, (100, 50) becomes (200, 50).
  const float left = (static_cast<float>(canvasWidth) - static_cast<float>(screenWidth) * scale) / 2;
  const float top = (static_cast<float>(canvasHeight) - static_cast<float>(screenHeight) * scale) / 2;
  const float toCss = static_cast<float>(cssWidth) / static_cast<float>(canvasWidth);
  return {(left + screen.x * scale) * toCss, (top + screen.y * scale) * toCss};
}

}  // namespace platform::web

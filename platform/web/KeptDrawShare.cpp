/*
 * Keeps one text in localStorage under a fixed key. The JavaScript helpers catch what the storage
 * throws, so a refused access reaches C++ as a null pointer from a read or a 0 from a write.
 */
#include "platform/web/KeptDrawShare.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>

#include "platform/core/Log.h"

namespace platform::web {

namespace {

// clang-format off
// The kept text, or 0; the caller frees the text.
EM_JS(char*, ReadItem, (), {
  var value = null;
  try {
    value = localStorage.getItem('fruitlink-draw-share');
  } catch (error) {
  }
  if (value === null)
    return 0;
  var length = lengthBytesUTF8(value) + 1;
  var buffer = _malloc(length);
  stringToUTF8(value, buffer, length);
  return buffer;
});

EM_JS(int, WriteItem, (const char* saved), {
  try {
    localStorage.setItem('fruitlink-draw-share', UTF8ToString(saved));
    return 1;
  } catch (error) {
    return 0;
  }
});
// clang-format on

}  // namespace

std::string KeptDrawShare::Read() {
  // The buffer comes from the module's malloc, so std::free releases it; a null one needs no
  // release and reads as empty text.
  const std::unique_ptr<char, void (*)(void*)> item(ReadItem(), std::free);
  return item ? std::string(item.get()) : std::string();
}

void KeptDrawShare::Write(const std::string& saved) {
  if (WriteItem(saved.c_str()) == 0)
    Log::Error("The browser refused to keep the drawn share for the next visit.");
}

}  // namespace platform::web

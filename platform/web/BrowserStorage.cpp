/*
 * Mounts the save folder on IndexedDB and loads it asynchronously. MountSaveFolder keeps the
 * callback and starts the load; the outcome comes back to fruitlink_save_folder_loaded as a text,
 * empty for success, which sets gMounted and is passed on to the callback.
 */
#include "platform/web/BrowserStorage.h"

#include <emscripten.h>

#include <string>

#include "platform/core/Log.h"

namespace {

bool gMounted = false;
void (*gReady)(bool) = nullptr;

// IndexedDB may be missing or throw (some private modes): the callback then hears why.
// clang-format off
EM_JS(void, MountAndLoad, (const char* folder), {
  var path = UTF8ToString(folder);
  var done = function(error) {
    var text = error ? String(error && error.message || error) : "";
    var length = lengthBytesUTF8(text) + 1;
    var buffer = _malloc(length);
    stringToUTF8(text, buffer, length);
    _fruitlink_save_folder_loaded(buffer);
    _free(buffer);
  };
  try {
    if (typeof indexedDB === 'undefined' || !indexedDB)
      throw new Error('no IndexedDB');
    FS.mkdir(path);
    FS.mount(IDBFS, {}, path);
    // True copies from IndexedDB into memory; the saved files can be read only once this callback
    // has run.
    FS.syncfs(true, function(error) { done(error || ""); });
  } catch (error) {
    // The fallback text keeps an empty error from passing as success.
    done(error || 'unknown error');
  }
});
// clang-format on

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void fruitlink_save_folder_loaded(const char* error) {
  // Copied, since the caller frees the buffer on return.
  const std::string why(error);
  gMounted = why.empty();
  if (!gMounted) {
    platform::Log::Error("The browser refused persistent storage (" + why +
                         "); preferences are kept in memory only.");
  }
  if (gReady != nullptr)
    gReady(gMounted);
}

namespace platform::web {

void MountSaveFolder(void (*ready)(bool ok)) {
  // Set first: a failed mount calls back before MountAndLoad returns.
  gReady = ready;
  MountAndLoad(kSaveFolder);
}

bool SaveFolderMounted() {
  return gMounted;
}

}  // namespace platform::web

#include "platform/core/StoreSync.h"

#include <emscripten.h>

#include "platform/web/BrowserStorage.h"

namespace platform {

namespace {

// One copy to IndexedDB at a time; a write during a copy asks for one more, which then carries every
// change made meanwhile.
// clang-format off
EM_JS(void, SyncSaveFolder, (), {
  var sync = Module.fruitlinkSync || (Module.fruitlinkSync = {busy: false, again: false});
  if (sync.busy) {
    sync.again = true;
    return;
  }
  sync.busy = true;
  FS.syncfs(false, function(error) {
    sync.busy = false;
    if (error)
      console.error('The save folder could not be copied to the browser storage: ' + error);
    if (sync.again) {
      sync.again = false;
      _fruitlink_sync_again();
    }
  });
});
// clang-format on

}  // namespace

void StoreWritten(const std::string&) {
  if (web::SaveFolderMounted())
    SyncSaveFolder();
}

}  // namespace platform

extern "C" EMSCRIPTEN_KEEPALIVE void fruitlink_sync_again() {
  platform::StoreWritten("");
}

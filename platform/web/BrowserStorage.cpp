#include "platform/web/BrowserStorage.h"

#include <emscripten.h>

#include <string>

#include "platform/core/Log.h"
#include "platform/web/BrowserPrefs.h"
#include "platform/web/StoreMove.h"

namespace {

void (*gReady)(bool) = nullptr;
bool gOutsideChanges = false;

// The browser forgets a site's storage under pressure unless the site's storage is persistent; it is
// asked once, as some browsers ask the player, and a refusal stands.
// clang-format off
EM_JS(void, AskToKeepStorage, (), {
  if (typeof navigator !== 'object' || !navigator.storage || !navigator.storage.persist) {
    _fruitlink_storage_kept(-1);
    return;
  }
  navigator.storage.persisted().then(function(kept) {
    if (kept)
      return true;
    var asked = false;
    try {
      asked = localStorage.getItem('fruitlink-persist-asked') === '1';
      localStorage.setItem('fruitlink-persist-asked', '1');
    } catch (error) {
    }
    return asked ? false : navigator.storage.persist();
  }).then(function(kept) { _fruitlink_storage_kept(kept ? 1 : 0); },
          function() { _fruitlink_storage_kept(0); });
});

// Another tab's change of the store comes as a storage event; a page shown again may have missed some.
EM_JS(void, ListenForOutsideChanges, (), {
  window.addEventListener('storage', function(event) {
    if (event.key === null || event.key.indexOf('fruitlink:') === 0)
      _fruitlink_store_changed_outside();
  });
  document.addEventListener('visibilitychange', function() {
    if (!document.hidden)
      _fruitlink_store_changed_outside();
  });
});

EM_JS(int, EarlierStoreMoved, (), {
  try {
    return localStorage.getItem('fruitlink-moved') === '1' ? 1 : 0;
  } catch (error) {
    return 0;
  }
});

EM_JS(void, MarkEarlierStoreMoved, (), {
  try {
    localStorage.setItem('fruitlink-moved', '1');
  } catch (error) {
  }
});

// Loads the save folder that earlier versions copied into IndexedDB, into memory only: nothing here
// writes it back, so the old copy stays as it was.
EM_JS(void, LoadEarlierSaveFolder, (const char* folder), {
  var path = UTF8ToString(folder);
  var done = function(error) {
    var text = error ? String(error && error.message || error) : "";
    var length = lengthBytesUTF8(text) + 1;
    var buffer = _malloc(length);
    stringToUTF8(text, buffer, length);
    _fruitlink_earlier_folder_loaded(buffer);
    _free(buffer);
  };
  try {
    if (typeof indexedDB === 'undefined' || !indexedDB)
      throw new Error('no IndexedDB');
    FS.mount(IDBFS, {}, path);
    FS.syncfs(true, function(error) { done(error || ""); });
  } catch (error) {
    done(error || 'unknown error');
  }
});

EM_JS(void, MakeFolder, (const char* folder), {
  try {
    FS.mkdir(UTF8ToString(folder));
  } catch (error) {
  }
});
// clang-format on

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void fruitlink_storage_kept(int kept) {
  if (kept > 0)
    platform::Log::Info("The browser keeps the store for good (persistent storage granted).");
  else if (kept == 0)
    platform::Log::Info(
        "The browser may clear the store when it runs short of space (persistent storage "
        "not granted).");
  else
    platform::Log::Info(
        "The browser offers no persistent storage; it may clear the store when it runs short "
        "of space.");
}

extern "C" EMSCRIPTEN_KEEPALIVE void fruitlink_store_changed_outside() {
  gOutsideChanges = true;
}

extern "C" EMSCRIPTEN_KEEPALIVE void fruitlink_earlier_folder_loaded(const char* error) {
  const std::string why(error);
  if (why.empty()) {
    // The move is marked done only once it has run, so that a move cut short runs again.
    if (platform::web::MoveEarlierStore(std::string(platform::web::kSaveFolder) + "/prefs.sqlite"))
      MarkEarlierStoreMoved();
  } else {
    platform::Log::Error("The earlier store in the browser's IndexedDB cannot be read (" + why +
                         "); it is left as it is and tried again at the next start.");
  }
  if (gReady != nullptr)
    gReady(true);
}

namespace platform::web {

void PrepareStore(void (*ready)(bool persistent)) {
  gReady = ready;
  MakeFolder(kSaveFolder);
  std::string why;
  if (!BrowserPrefs::Usable(why)) {
    Log::Error("The browser refused persistent storage (" + why + "); preferences are kept in memory only.");
    ready(false);
    return;
  }
  AskToKeepStorage();
  ListenForOutsideChanges();
  if (EarlierStoreMoved())
    ready(true);
  else
    LoadEarlierSaveFolder(kSaveFolder);
}

bool TakeOutsideChanges() {
  const bool changed = gOutsideChanges;
  gOutsideChanges = false;
  return changed;
}

}  // namespace platform::web

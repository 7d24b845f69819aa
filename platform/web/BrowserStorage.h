#pragma once

#include <string>

namespace platform::web {

// The folder that lives in the browser's persistent storage once MountSaveFolder has succeeded.
inline constexpr const char* kSaveFolder = "/fruitlink";

// Mounts the browser's persistent storage (IndexedDB) on kSaveFolder and loads what an earlier visit
// kept there, then calls `ready` with true; with false and one logged line when the browser refuses
// storage, so that the game plays on a store in memory. Returns before `ready` runs.
void MountSaveFolder(void (*ready)(bool ok));

// True once the save folder is mounted and loaded.
bool SaveFolderMounted();

}  // namespace platform::web

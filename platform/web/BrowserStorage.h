#pragma once

namespace platform::web {

// The folder of the save files that earlier versions kept in the browser's IndexedDB, and of
// screenshots.
inline constexpr const char* kSaveFolder = "/fruitlink";

// Readies the browser's storage for the preferences store, then calls `ready` with true; with false and
// one logged line when the browser refuses storage (some private modes), so that the game plays on a
// store in memory. On the way it asks once for persistent storage and logs the answer, and on the first
// start after an earlier version it moves that version's store into the browser's store. Returns before
// `ready` runs.
void PrepareStore(void (*ready)(bool persistent));

// True once after another tab or window of the site changed the store, or after the page was shown
// again: the values the game shows may have changed.
bool TakeOutsideChanges();

}  // namespace platform::web

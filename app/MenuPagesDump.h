#pragma once

namespace app {

// Adds the menu's pages to the state dump: "map" (the level map's mode, scroll, the levels on screen with
// their places, the highlight) and "daily" (today's date, seed, result, streak and calendar, the puzzle
// being played and the last shared text).
void RegisterMenuPagesDump();

}  // namespace app

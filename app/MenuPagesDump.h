#pragma once

namespace app {

// Adds the menu's pages to the state dump: "map" (the level map's mode, scroll, the levels on screen with
// their places, the highlight) and, once the daily puzzle exists, "daily".
void RegisterMenuPagesDump();

}  // namespace app

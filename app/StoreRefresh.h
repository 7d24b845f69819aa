#pragma once

namespace app {

// Shows anew what the store holds where the game keeps a copy of it on screen: the sound switch (the
// menu's sound button, the sounds playing) and the HUD's magnifier count. For a store that another copy
// of the game has changed meanwhile; the level records are read from the store whenever they are used.
void ShowStoredValuesAgain();

}  // namespace app

#pragma once

namespace app {

// Adds the play scene's state to the state dump ("play": game state, mode, level, board, HUD, root,
// props) and lets headless scripts tap board cells by number.
void RegisterPlaySceneDump();

}  // namespace app

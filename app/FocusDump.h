#pragma once

namespace app {

// Adds the "focus" section to the state dump: the board cursor's cell ("cursor": [i, j], or null while
// hidden) and the path of the highlighted button ("highlight", or null).
void RegisterFocusDump();

}  // namespace app

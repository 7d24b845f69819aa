#pragma once

#include <string>

namespace platform::web {

// Moves the store of earlier versions, an SQLite file at `path` (loaded from the browser's IndexedDB),
// into the browser's store: every key that the browser's store does not hold yet, since one that it
// holds was written later. The file is only read. True when the move is done, also when there is no
// such file; false (and a logged line) when the file cannot be read.
bool MoveEarlierStore(const std::string& path);

}  // namespace platform::web

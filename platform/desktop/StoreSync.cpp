#include "platform/core/StoreSync.h"

namespace platform {

// SQLite's own write is durable on a real file system.
void StoreWritten(const std::string&) {}

}  // namespace platform

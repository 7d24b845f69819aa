/*
 * Numbers sprites from 1 upwards; the atomic increment keeps concurrent calls distinct.
 */
#include "platform/core/Sprite.h"

#include <atomic>

namespace platform {

std::uint64_t SpriteId::Next() {
  static std::atomic<std::uint64_t> last{0};
  return ++last;
}

}  // namespace platform

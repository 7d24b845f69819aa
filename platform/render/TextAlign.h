#pragma once

namespace platform {

// Where a line of text sits in its box.
enum class TextAlign { kLeft, kCenter, kRight };

}  // namespace platform

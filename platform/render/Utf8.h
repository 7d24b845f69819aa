#pragma once

#include <string>
#include <string_view>

namespace platform {

// The code points of a UTF-8 text; a malformed or truncated sequence becomes U+FFFD and decoding goes on
// with the next byte.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace platform

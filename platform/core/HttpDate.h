#pragma once

#include <ctime>
#include <optional>
#include <string>

namespace platform {

// The moment an HTTP date field names (for example "Sun, 06 Nov 1994 08:49:37 GMT"), in seconds since
// 1970 UTC; nothing for text that is not a date.
std::optional<std::time_t> HttpDateSeconds(const std::string& text);

}  // namespace platform

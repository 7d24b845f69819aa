#include "platform/core/HttpDate.h"

#include <curl/curl.h>

namespace platform {

std::optional<std::time_t> HttpDateSeconds(const std::string& text) {
  // curl_getdate answers -1 for text it cannot read; that also stands for 1969-12-31 23:59:59 UTC,
  // which no server sends as its current date.
  const std::time_t seconds = curl_getdate(text.c_str(), nullptr);
  if (seconds == static_cast<std::time_t>(-1))
    return std::nullopt;
  return seconds;
}

}  // namespace platform

#include "platform/core/HttpClient.h"

namespace platform {

// A page cannot make the synchronous, header-reading requests the desktop makes with curl (and the
// server would have to allow the page's origin): every request fails as an unreachable server does.
HttpResponse HttpGet(const std::string& url, long timeoutMs, const HttpOptions&) {
  HttpResponse response;
  if (timeoutMs <= 0) {
    response.error = "The time-out must be positive.";
    return response;
  }
  response.error = "No HTTP client in the browser for " + url + ".";
  return response;
}

}  // namespace platform

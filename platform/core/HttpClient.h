#pragma once

#include <string>
#include <utility>
#include <vector>

namespace platform {

// What one request produced. On failure `ok` is false and `error` says why; whatever arrived before
// the failure (status, headers, body) is still filled in.
struct HttpResponse {
  bool ok = false;
  // The final response's status code, 0 when none was received.
  long status = 0;
  std::string error;
  // The final response's header fields in the order received, names spelled as the server sent them.
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
};

struct HttpOptions {
  // An extra certificate authority bundle (PEM) to trust instead of the system's; empty keeps the system's.
  std::string caFile;
};

// One synchronous GET over http or https; blocks the caller until the response, the time-out
// (whole request, milliseconds, must be positive) or a failure. Certificates are always verified, no
// credentials are ever sent, and a status of 400 or above counts as a failure. Never throws.
HttpResponse HttpGet(const std::string& url, long timeoutMs, const HttpOptions& options = {});

}  // namespace platform

#include "platform/core/HttpClient.h"

#include <curl/curl.h>

#include <exception>
#include <memory>
#include <string>

namespace platform {

namespace {

constexpr long kMaxRedirects = 5;
constexpr const char* kProtocols = "http,https";

// curl_global_init is not thread-safe on every build, so it runs once behind a function-local static.
// It is never paired with curl_global_cleanup: other threads may still be mid-request at exit.
CURLcode GlobalInit() {
  static const CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT);
  return code;
}

struct EasyCleanup {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};

// A short count makes curl stop with a write error; an exception must not cross its C frames.
size_t AppendBody(char* data, size_t size, size_t count, void* user) noexcept {
  try {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
  } catch (...) {
    return 0;
  }
}

std::string ErrorText(CURLcode code, const char* buffer) {
  return buffer[0] != '\0' ? std::string(buffer) : std::string(curl_easy_strerror(code));
}

// Every option is checked: a libcurl built without one of them must fail the request rather than
// quietly run with weaker settings.
CURLcode Configure(CURL* curl, const std::string& url, long timeoutMs, const HttpOptions& options,
                   std::string& body, char* errorBuffer) {
  CURLcode code = CURLE_OK;
  const auto set = [&](CURLoption option, auto value) {
    if (code == CURLE_OK)
      code = curl_easy_setopt(curl, option, value);
  };
  set(CURLOPT_ERRORBUFFER, errorBuffer);
  set(CURLOPT_URL, url.c_str());
  set(CURLOPT_HTTPGET, 1L);
  set(CURLOPT_PROTOCOLS_STR, kProtocols);
  set(CURLOPT_REDIR_PROTOCOLS_STR, "https");
  set(CURLOPT_FOLLOWLOCATION, 1L);
  set(CURLOPT_MAXREDIRS, kMaxRedirects);
  set(CURLOPT_SSL_VERIFYPEER, 1L);
  set(CURLOPT_SSL_VERIFYHOST, 2L);
  set(CURLOPT_NETRC, static_cast<long>(CURL_NETRC_IGNORED));
  set(CURLOPT_UNRESTRICTED_AUTH, 0L);
  // Signals would be the only way curl could honour a time-out during name lookup without a threaded
  // resolver, and they are not safe in a program with other threads.
  set(CURLOPT_NOSIGNAL, 1L);
  set(CURLOPT_TIMEOUT_MS, timeoutMs);
  set(CURLOPT_USERAGENT, "fruitlink");
  set(CURLOPT_WRITEFUNCTION, &AppendBody);
  set(CURLOPT_WRITEDATA, static_cast<void*>(&body));
  if (!options.caFile.empty())
    set(CURLOPT_CAINFO, options.caFile.c_str());
  return code;
}

void CollectHeaders(CURL* curl, HttpResponse& response) {
  // Request -1 is the last one made, so headers of redirects and interim responses are left out.
  curl_header* header = nullptr;
  while ((header = curl_easy_nextheader(curl, CURLH_HEADER, -1, header)) != nullptr) {
    response.headers.emplace_back(header->name, header->value);
  }
}

}  // namespace

HttpResponse HttpGet(const std::string& url, long timeoutMs, const HttpOptions& options) {
  HttpResponse response;
  if (timeoutMs <= 0) {
    response.error = "The time-out must be positive.";
    return response;
  }
  if (const CURLcode code = GlobalInit(); code != CURLE_OK) {
    response.error = std::string("The HTTP library did not start: ") + curl_easy_strerror(code);
    return response;
  }
  const std::unique_ptr<CURL, EasyCleanup> curl(curl_easy_init());
  if (!curl) {
    response.error = "The HTTP library could not create a request.";
    return response;
  }
  try {
    char errorBuffer[CURL_ERROR_SIZE] = {};
    CURLcode code = Configure(curl.get(), url, timeoutMs, options, response.body, errorBuffer);
    if (code == CURLE_OK)
      code = curl_easy_perform(curl.get());
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &response.status);
    if (response.status != 0)
      CollectHeaders(curl.get(), response);
    if (code != CURLE_OK) {
      response.error = ErrorText(code, errorBuffer);
    } else if (response.status >= 400) {
      response.error = "The server answered with status " + std::to_string(response.status) + ".";
    } else {
      response.ok = true;
    }
  } catch (const std::exception& e) {
    // Only an allocation can throw here; the request is reported as failed rather than unwinding.
    response.ok = false;
    response.error = e.what();
  }
  return response;
}

}  // namespace platform

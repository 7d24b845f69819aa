/*
 * Fetches kServerUrl with one blocking request and turns its Date header into a DateTime. A failed
 * request and an unreadable date share one flag, so both end at the same log line and the device
 * clock.
 */
#include "toolkit/NetTime.h"

#include <cctype>
#include <optional>

#include "platform/core/HttpClient.h"
#include "platform/core/Log.h"

namespace {

constexpr long kTimeoutMs = 3000;

// Header field names are case-insensitive in HTTP.
bool IsDateHeader(const std::string& name) {
  static const std::string kDate = "Date";
  // Equal lengths keep the index into kDate in range in the loop below.
  if (name.size() != kDate.size())
    return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    // tolower is undefined for negative values, which a plain char above 127 can be, hence the
    // casts.
    if (std::tolower(static_cast<unsigned char>(name[i])) !=
        std::tolower(static_cast<unsigned char>(kDate[i])))
      return false;
  }
  return true;
}

}  // namespace

std::string NetTime::kServerUrl = "https://www.debian.org/";
std::string NetTime::kCaFile;

void NetTime::OnFirstFrame() {
  GetNetDateTime();
}

platform::DateTime NetTime::GetNetDateTime() {
  platform::DateTime result = platform::DateTime::MinValue();
  platform::HttpOptions options;
  options.caFile = kCaFile;
  const platform::HttpResponse response = platform::HttpGet(kServerUrl, kTimeoutMs, options);
  bool failed = !response.ok;
  if (!failed) {
    // Every matching header is read, so with several the last one wins.
    for (const auto& [name, value] : response.headers) {
      if (!IsDateHeader(name))
        continue;
      const std::optional<platform::DateTime> parsed = platform::DateTime::ParseHttpDate(value);
      if (!parsed) {
        // One unreadable date discards the whole answer, even if an earlier Date header had
        // already set result.
        failed = true;
        break;
      }
      result = *parsed;
    }
  }
  if (failed) {
    platform::Log::Info("获取网络时间错误");
    return platform::DateTime::Now();
  }
  return result;
}

/*
 * Runs NetTime's fetch against a local HTTPS server that the whole suite shares. Each test steers
 * it through the static kServerUrl and kCaFile, then judges the returned time and the failure
 * lines in the log. Where no served date can be used, the result is compared with readings of the
 * local clock.
 */
#include "toolkit/NetTime.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/DateTime.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "tests/support/LocalHttpsServer.h"

using platform::DateTime;
using testsupport::LocalHttpsServer;

namespace {

const char* const kFailure = "获取网络时间错误";
const char* const kServed = "Tue, 22 Dec 2026 23:55:00 GMT";

class NetTimeTest : public ::testing::Test {
 protected:
  // The server's constructor reports trouble through SkipReason() and Error() instead of throwing,
  // so SetUp checks both before each test.
  static void SetUpTestSuite() {
    sServer = std::make_unique<LocalHttpsServer>(std::vector<testsupport::HttpsRoute>{
        {"/date", 200, {{"Server", "test"}, {"Date", kServed}}},
        {"/lower", 200, {{"date", kServed}}},
        {"/two", 200, {{"Date", "Mon, 01 Jun 2026 08:00:00 GMT"}, {"DATE", kServed}}},
        {"/nodate", 200, {{"X-Only", "yes"}}},
        {"/baddate", 200, {{"Date", "not a date"}}},
        {"/gone", 410, {{"Date", kServed}}},
        // Longer than the 3 s time-out.
        {"/slow", 200, {{"Date", kServed}}, 4.5},
    });
  }
  static void TearDownTestSuite() { sServer.reset(); }

  void SetUp() override {
    if (!sServer->SkipReason().empty())
      GTEST_SKIP() << sServer->SkipReason();
    ASSERT_TRUE(sServer->Error().empty()) << sServer->Error();
    platform::Log::SetConsole(false);
    platform::Log::ClearRecent();
    mSavedUrl = NetTime::kServerUrl;
    mSavedCa = NetTime::kCaFile;
    // The certificate is self-signed, so it must itself be the trusted one for a fetch to succeed.
    NetTime::kCaFile = sServer->CertFile();
  }
  void TearDown() override {
    NetTime::kServerUrl = mSavedUrl;
    NetTime::kCaFile = mSavedCa;
  }

  static std::string ClosedUrl() {
    return "https://127.0.0.1:" + std::to_string(LocalHttpsServer::ClosedPort()) + "/";
  }

  static inline std::unique_ptr<LocalHttpsServer> sServer;
  std::string mSavedUrl;
  std::string mSavedCa;
};

// Reads the saved copies because SetUp has already replaced kCaFile with the test certificate.
TEST_F(NetTimeTest, DefaultServerIsAPublicHttpsAddress) {
  EXPECT_EQ(mSavedUrl.rfind("https://", 0), 0u) << mSavedUrl;
  EXPECT_EQ(mSavedCa, "");
}

struct FetchCase {
  std::string name;
  std::string url;
  // The served date, or nothing when the local clock is the expected fallback.
  std::optional<DateTime> date;
  // Whether the case logs kFailure, exactly once.
  bool logged;
};

TEST_F(NetTimeTest, ReadsTheDateHeaderOrFallsBack) {
  const DateTime served(2026, 12, 22, 23, 55, 0);
  // A missing Date header gives MinValue with nothing logged, whereas an unreadable date, a 410, a
  // closed port or a 4.5 s wait gives local time and one log line. In "/two" the 1 June date comes
  // first and the 22 December one is expected, which also shows that "DATE" matches.
  const std::vector<FetchCase> cases = {
      {"Date header", sServer->Url("/date"), served, false},
      {"lower-case name", sServer->Url("/lower"), served, false},
      {"the last of two matches wins", sServer->Url("/two"), served, false},
      {"no Date header", sServer->Url("/nodate"), DateTime::MinValue(), false},
      {"a Date that is no date", sServer->Url("/baddate"), std::nullopt, true},
      {"an error status", sServer->Url("/gone"), std::nullopt, true},
      {"unreachable", ClosedUrl(), std::nullopt, true},
      {"slower than the time-out", sServer->Url("/slow"), std::nullopt, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, failures would add up: the second failing case would count 2.
    platform::Log::ClearRecent();
    NetTime::kServerUrl = c.url;
    // The fallback time can't be known beforehand, so it must fall between two clock readings
    // taken around the call.
    const DateTime before = DateTime::Now();
    const DateTime result = NetTime::GetNetDateTime();
    const DateTime after = DateTime::Now();
    if (c.date) {
      EXPECT_EQ(result, *c.date) << result.ToString();
    } else {
      EXPECT_LE(before, result) << result.ToString();
      EXPECT_LE(result, after) << result.ToString();
    }
    EXPECT_EQ(platform::Log::Count(kFailure), c.logged ? 1 : 0);
    // Catches lines other than kFailure too, since the log must hold nothing else.
    EXPECT_EQ(platform::Log::Recent().size(), c.logged ? 1u : 0u);
  }
}

// The closed port turns every fetch into one logged failure, so the log counts fetches: none once
// the component is added, one after five frames.
TEST_F(NetTimeTest, FetchesOnceOnTheFirstFrame) {
  NetTime::kServerUrl = ClosedUrl();
  platform::Engine engine{platform::EngineOptions{}};
  engine.GetScene().CreateObject("Clock")->AddComponent<NetTime>();
  EXPECT_EQ(platform::Log::Count(kFailure), 0);
  for (int i = 0; i < 5; ++i)
    engine.Step(1.0 / 60);
  EXPECT_EQ(platform::Log::Count(kFailure), 1);
}

// The same "/date" route succeeds when the certificate is trusted, so the failure here comes from
// the empty kCaFile alone.
TEST_F(NetTimeTest, CertificateFromAnUnknownAuthorityIsAFailure) {
  NetTime::kCaFile = "";
  NetTime::kServerUrl = sServer->Url("/date");
  const DateTime before = DateTime::Now();
  const DateTime result = NetTime::GetNetDateTime();
  EXPECT_LE(before, result);
  EXPECT_EQ(platform::Log::Count(kFailure), 1);
}

}  // namespace

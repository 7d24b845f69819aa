/*
 * Sends real HTTPS requests through HttpGet to a server on this machine and checks what comes back
 * for good answers, error statuses, refused connections, time-outs, unknown certificates and bad
 * arguments. One server is started for the whole suite and shared by the tests, which only read
 * from it. Failures come back in the HttpResponse, where status 0 means that no HTTP answer was
 * received.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/HttpClient.h"
#include "tests/support/LocalHttpsServer.h"

using namespace platform;

namespace {

using Headers = std::vector<std::pair<std::string, std::string>>;
using Clock = std::chrono::steady_clock;
using testsupport::LocalHttpsServer;

// Uses a steady clock, so a change of the system time cannot distort the measured duration.
long MillisecondsSince(Clock::time_point start) {
  return static_cast<long>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

class HttpClient : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    sServer = std::make_unique<LocalHttpsServer>(std::vector<testsupport::HttpsRoute>{
        {"/headers", 200, {{"X-First", "1"}, {"date", "Tue, 22 Dec 2026 23:55:00 GMT"}, {"X-Second", "2"}}},
        {"/nodate", 200, {{"X-Only", "yes"}}},
        {"/baddate", 200, {{"Date", "not a date"}}},
        {"/slow", 200, {}, 5},
    });
  }

  // Stops the server when the suite ends instead of leaving it to the destruction of static
  // objects.
  static void TearDownTestSuite() { sServer.reset(); }

  void SetUp() override {
    // A server that cannot run here skips the test, while one that tried and failed makes it fail.
    // The order matters, since a skip leaves SetUp before the error is looked at.
    if (!sServer->SkipReason().empty())
      GTEST_SKIP() << sServer->SkipReason();
    ASSERT_TRUE(sServer->Error().empty()) << sServer->Error();
  }

  static std::string Url(const std::string& path) { return sServer->Url(path); }
  // Names the server's own certificate file as the authority to accept; without it the handshake
  // is refused, as a later test checks.
  static HttpOptions Trusted() { return HttpOptions{sServer->CertFile()}; }

  static inline std::unique_ptr<LocalHttpsServer> sServer;
};

struct ServedCase {
  std::string path;
  Headers headers;
};

TEST_F(HttpClient, ReturnsTheHeadersInOrderAsSpelledByTheServer) {
  const std::vector<ServedCase> cases = {
      {"/headers",
       {{"X-First", "1"},
        {"date", "Tue, 22 Dec 2026 23:55:00 GMT"},
        {"X-Second", "2"},
        {"Content-Length", "5"},
        {"Connection", "close"}}},
      {"/nodate", {{"X-Only", "yes"}, {"Content-Length", "5"}, {"Connection", "close"}}},
      {"/baddate", {{"Date", "not a date"}, {"Content-Length", "5"}, {"Connection", "close"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const HttpResponse response = HttpGet(Url(c.path), 5000, Trusted());
    EXPECT_TRUE(response.ok) << response.error;
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.error, "");
    // The vector comparison covers order, spelling and completeness: the lower-case "date" stays
    // as sent, an unreadable date passes through as text, and the two headers added by the server
    // come last.
    EXPECT_EQ(response.headers, c.headers);
    EXPECT_EQ(response.body, "hello");
  }
}

TEST_F(HttpClient, ErrorStatusIsAFailureThatKeepsTheResponse) {
  const HttpResponse response = HttpGet(Url("/missing"), 5000, Trusted());
  EXPECT_FALSE(response.ok);
  EXPECT_EQ(response.status, 404);
  EXPECT_NE(response.error.find("404"), std::string::npos) << response.error;
  // The headers survive although ok is false, so a caller can still inspect a failed answer.
  EXPECT_EQ(response.headers, (Headers{{"Content-Length", "5"}, {"Connection", "close"}}));
}

TEST_F(HttpClient, RefusedConnectionFailsWithoutWaitingForTheTimeOut) {
  const int port = LocalHttpsServer::ClosedPort();
  // Port 0 would mean that no closed port was found, and the request would then test nothing.
  ASSERT_NE(port, 0);
  const auto start = Clock::now();
  const HttpResponse response = HttpGet("https://127.0.0.1:" + std::to_string(port) + "/", 10000, Trusted());
  // Half of the 10 s limit separates an immediate refusal from a request that ran into its
  // time-out.
  EXPECT_LT(MillisecondsSince(start), 5000);
  EXPECT_FALSE(response.ok);
  EXPECT_EQ(response.status, 0);
  EXPECT_FALSE(response.error.empty());
  EXPECT_TRUE(response.headers.empty());
}

TEST_F(HttpClient, SlowServerIsCutOffAtTheTimeOut) {
  const auto start = Clock::now();
  const HttpResponse response = HttpGet(Url("/slow"), 300, Trusted());
  const long elapsed = MillisecondsSince(start);
  EXPECT_FALSE(response.ok);
  EXPECT_EQ(response.status, 0);
  // Leaving off the first letter accepts both "Timed out" and "timed out".
  EXPECT_NE(response.error.find("imed out"), std::string::npos) << response.error;
  // The handler sleeps 5 s; the request has to give up long before that.
  EXPECT_GE(elapsed, 250);
  // With a limit of 300 ms, the lower bound leaves room for timer inaccuracy and the upper one for
  // a slow machine, yet stays well below the 5 s delay.
  EXPECT_LT(elapsed, 2500);
}

TEST_F(HttpClient, CertificateFromAnUnknownAuthorityIsRejected) {
  // The route answers normally in the first test, so the missing options are the only reason to
  // fail here.
  const HttpResponse response = HttpGet(Url("/headers"), 5000);
  EXPECT_FALSE(response.ok);
  EXPECT_EQ(response.status, 0);
  EXPECT_FALSE(response.error.empty());
  EXPECT_TRUE(response.body.empty());
}

struct RefusedUrlCase {
  std::string url;
  long timeoutMs;
};

// The time-out cases use a working route, which leaves the limit as the sole cause of failure. The
// file case must return no body, even where that file exists.
TEST_F(HttpClient, RefusesOtherProtocolsAndNonPositiveTimeOuts) {
  const std::vector<RefusedUrlCase> cases = {
      {"file:///etc/hostname", 1000},
      {Url("/headers"), 0},
      {Url("/headers"), -5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url + " " + std::to_string(c.timeoutMs));
    const HttpResponse response = HttpGet(c.url, c.timeoutMs, Trusted());
    EXPECT_FALSE(response.ok);
    EXPECT_FALSE(response.error.empty());
    EXPECT_TRUE(response.body.empty());
  }
}

}  // namespace

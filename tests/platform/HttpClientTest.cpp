/*
 * Runs HttpGet against a real HTTPS server, a Python script started once for the whole suite as a
 * child process. Suite setup makes a self-signed certificate in a temporary directory, starts the
 * server and reads its port from a pipe; the tests build their URLs from that port and pass the
 * certificate as the authority to accept. Missing tools skip the tests, while a failed setup step
 * fails them. Teardown kills the server and deletes the directory.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/HttpClient.h"

using namespace platform;

namespace {

namespace fs = std::filesystem;
using Headers = std::vector<std::pair<std::string, std::string>>;
using Clock = std::chrono::steady_clock;

// Serves fixed responses over TLS on 127.0.0.1 and prints "READY <port>" once it listens. Headers are
// written by hand so that their spelling and order are exactly what the tests expect.
constexpr const char* kServerScript = R"PY(
import http.server, ssl, sys, time

ROUTES = {
    "/headers": (200, [("X-First", "1"), ("date", "Tue, 22 Dec 2026 23:55:00 GMT"), ("X-Second", "2")]),
    "/nodate": (200, [("X-Only", "yes")]),
    "/baddate": (200, [("Date", "not a date")]),
    "/slow": (200, []),
}
BODY = b"hello"

class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def do_GET(self):
        status, headers = ROUTES.get(self.path, (404, []))
        if self.path == "/slow":
            time.sleep(5)
        self.send_response_only(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(BODY)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(BODY)

    def log_message(self, *args):
        pass

server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(sys.argv[1], sys.argv[2])
server.socket = context.wrap_socket(server.socket, server_side=True)
print("READY", server.server_address[1], flush=True)
server.serve_forever()
)PY";

// The shell's own lookup decides: the exit status is zero when it finds the command, and all
// output is discarded.
bool HasTool(const std::string& name) {
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

// A port on 127.0.0.1 that nothing listens on: bound by the kernel's choice, then released.
int ClosedPort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = 0;
  // The port field is still zero, which asks the kernel to choose one, and getsockname reads the
  // choice back. The socket never listens, so connections to the port are refused. If either call
  // fails the result stays 0, which the caller checks for.
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  close(fd);
  return port;
}

// Clock is monotonic, so a change of the system time cannot distort the measured span.
long MillisecondsSince(Clock::time_point start) {
  return static_cast<long>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

class HttpClient : public ::testing::Test {
 protected:
  // Problems are only recorded here. SetUp turns them into a skip or a failure for each test, so
  // the cause shows up in every result.
  static void SetUpTestSuite() {
    if (!HasTool("python3") || !HasTool("openssl")) {
      sSkipReason = "python3 and openssl are needed to run a local HTTPS server";
      return;
    }
    // A writable array rather than a string literal, because mkdtemp replaces the X characters in
    // place.
    char pattern[] = "/tmp/fruitlink-http-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
      sSetupError = "no temporary directory";
      return;
    }
    sDir = pattern;
    sCert = (sDir / "cert.pem").string();
    const std::string key = (sDir / "key.pem").string();
    const std::string request =
        "openssl req -x509 -newkey rsa:2048 -nodes -subj /CN=127.0.0.1 "
        "-addext subjectAltName=IP:127.0.0.1,DNS:localhost -days 1 -keyout '" +
        key + "' -out '" + sCert + "' >/dev/null 2>&1";
    if (std::system(request.c_str()) != 0) {
      sSetupError = "openssl could not make a certificate";
      return;
    }
    const std::string script = (sDir / "server.py").string();
    // The temporary stream is closed at the end of this statement, so the script is complete on
    // disk before Python opens it.
    std::ofstream(script) << kServerScript;
    StartServer(script, key);
  }

  static void StartServer(const std::string& script, const std::string& key) {
    int out[2];
    if (pipe(out) != 0) {
      sSetupError = "no pipe";
      return;
    }
    sServer = fork();
    if (sServer == 0) {
      // The pipe takes the place of the child's standard output. The original descriptors can then
      // be closed, as the duplicate keeps the write end open.
      dup2(out[1], STDOUT_FILENO);
      close(out[0]);
      close(out[1]);
      execlp("python3", "python3", script.c_str(), sCert.c_str(), key.c_str(), static_cast<char*>(nullptr));
      // Reached only when execlp fails. _exit leaves without running the exit handlers or flushing
      // the buffers that the child inherited from the test process.
      _exit(127);
    }
    // The parent has to drop its own write end, otherwise read would not report the end of the
    // pipe when the server dies early.
    close(out[1]);
    // Waits for the readiness line rather than guessing how long the interpreter takes to start.
    std::string line;
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (line.find('\n') == std::string::npos && Clock::now() < deadline) {
      pollfd p{out[0], POLLIN, 0};
      // Waits at most 200 ms at a time, so that the 20 s deadline is looked at again even when the
      // server prints nothing.
      if (poll(&p, 1, 200) <= 0)
        continue;
      char buffer[64];
      const ssize_t n = read(out[0], buffer, sizeof buffer);
      // Zero means that the child closed its end, usually by exiting, so more waiting would bring
      // nothing.
      if (n <= 0)
        break;
      line.append(buffer, static_cast<size_t>(n));
    }
    close(out[0]);
    // Skips the six characters of "READY ", and stoi stops at the line break: "READY 43211\n"
    // gives 43211. Any other text goes into the error message.
    if (line.rfind("READY ", 0) != 0) {
      sSetupError = "the test server did not start: '" + line + "'";
      return;
    }
    sPort = std::stoi(line.substr(6));
  }

  static void TearDownTestSuite() {
    // The check matters because -1 stands for no server, and kill with -1 would signal every
    // process this user may signal. waitpid then collects the killed child, so that no zombie is
    // left.
    if (sServer > 0) {
      kill(sServer, SIGKILL);
      waitpid(sServer, nullptr, 0);
      sServer = -1;
    }
    if (!sDir.empty()) {
      // With an error code argument remove_all does not throw, so a leftover file cannot fail the
      // suite.
      std::error_code ignored;
      fs::remove_all(sDir, ignored);
    }
  }

  void SetUp() override {
    // The skip is tested first, since missing tools also mean that no server was started. A skip
    // or fatal failure in SetUp keeps the test body from running.
    if (!sSkipReason.empty())
      GTEST_SKIP() << sSkipReason;
    ASSERT_TRUE(sSetupError.empty()) << sSetupError;
  }

  static std::string Url(const std::string& path) {
    return "https://127.0.0.1:" + std::to_string(sPort) + path;
  }
  static HttpOptions Trusted() { return HttpOptions{sCert}; }

  // Static, because the suite's setup runs before any test object exists and all tests share one
  // server.
  static inline std::string sSkipReason;
  static inline std::string sSetupError;
  static inline fs::path sDir;
  static inline std::string sCert;
  static inline pid_t sServer = -1;
  static inline int sPort = 0;
};

struct ServedCase {
  std::string path;
  Headers headers;
};

TEST_F(HttpClient, ReturnsTheHeadersInOrderAsSpelledByTheServer) {
  // The handler sends a route's own headers first, then Content-Length, 5 for "hello", and
  // Connection. send_response_only adds no Server or Date header, so the lists can be compared
  // exactly, including the lower-case "date".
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
    EXPECT_EQ(response.headers, c.headers);
    EXPECT_EQ(response.body, "hello");
  }
}

TEST_F(HttpClient, ErrorStatusIsAFailureThatKeepsTheResponse) {
  // The path has no route, so the server falls back to 404 with no headers of its own and only the
  // two common ones remain.
  const HttpResponse response = HttpGet(Url("/missing"), 5000, Trusted());
  EXPECT_FALSE(response.ok);
  EXPECT_EQ(response.status, 404);
  EXPECT_NE(response.error.find("404"), std::string::npos) << response.error;
  EXPECT_EQ(response.headers, (Headers{{"Content-Length", "5"}, {"Connection", "close"}}));
}

TEST_F(HttpClient, RefusedConnectionFailsWithoutWaitingForTheTimeOut) {
  const int port = ClosedPort();
  ASSERT_NE(port, 0);
  const auto start = Clock::now();
  // The time-out is 10 s and the limit below is 5 s, so a client that sat out its time-out would
  // fail the test.
  const HttpResponse response = HttpGet("https://127.0.0.1:" + std::to_string(port) + "/", 10000, Trusted());
  EXPECT_LT(MillisecondsSince(start), 5000);
  EXPECT_FALSE(response.ok);
  // Zero stands for no HTTP status received, unlike the 404 case, where the server did answer.
  EXPECT_EQ(response.status, 0);
  EXPECT_FALSE(response.error.empty());
  EXPECT_TRUE(response.headers.empty());
}

TEST_F(HttpClient, SlowServerIsCutOffAtTheTimeOut) {
  const auto start = Clock::now();
  // The 250 ms lower bound, a little under the 300 ms asked for, shows that the client really
  // waited instead of failing at once.
  const HttpResponse response = HttpGet(Url("/slow"), 300, Trusted());
  const long elapsed = MillisecondsSince(start);
  EXPECT_FALSE(response.ok);
  EXPECT_EQ(response.status, 0);
  // Leaves out the first letter so that both "Timed out" and "timed out" match.
  EXPECT_NE(response.error.find("imed out"), std::string::npos) << response.error;
  // The handler sleeps 5 s; the request has to give up long before that.
  EXPECT_GE(elapsed, 250);
  EXPECT_LT(elapsed, 2500);
}

TEST_F(HttpClient, CertificateFromAnUnknownAuthorityIsRejected) {
  // The same URL succeeds with Trusted(), so the missing authority is the only thing that can make
  // this request fail.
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

TEST_F(HttpClient, RefusesOtherProtocolsAndNonPositiveTimeOuts) {
  // The last two rows use a URL that works with a positive time-out, so their failure must come
  // from the values 0 and -5. The first row has a valid time-out, which leaves the protocol as the
  // reason to refuse.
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

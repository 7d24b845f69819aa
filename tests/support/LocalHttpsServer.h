#pragma once

// A throwaway HTTPS server on 127.0.0.1 for tests: a fresh self-signed certificate and a python3
// process that serves fixed responses. Needs python3 and openssl; without them SkipReason() says so.

#include <arpa/inet.h>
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
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// One fixed response. Headers are written by hand, so their spelling and order are exactly these,
// followed by Content-Length and "Connection: close".
struct HttpsRoute {
  std::string path;
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  // Seconds the handler waits before answering.
  double delaySeconds = 0;
};

class LocalHttpsServer {
 public:
  // Every route answers with this body; unknown paths answer 404 with it.
  static constexpr const char* kBody = "hello";

  explicit LocalHttpsServer(const std::vector<HttpsRoute>& routes) {
    if (!HasTool("python3") || !HasTool("openssl")) {
      mSkipReason = "python3 and openssl are needed to run a local HTTPS server";
      return;
    }
    char pattern[] = "/tmp/fruitlink-https-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
      mError = "no temporary directory";
      return;
    }
    mDir = pattern;
    mCert = (mDir / "cert.pem").string();
    const std::string key = (mDir / "key.pem").string();
    const std::string request =
        "openssl req -x509 -newkey rsa:2048 -nodes -subj /CN=127.0.0.1 "
        "-addext subjectAltName=IP:127.0.0.1,DNS:localhost -days 1 -keyout '" +
        key + "' -out '" + mCert + "' >/dev/null 2>&1";
    if (std::system(request.c_str()) != 0) {
      mError = "openssl could not make a certificate";
      return;
    }
    const std::string script = (mDir / "server.py").string();
    std::ofstream(script) << kServerScript;
    const std::string routesFile = (mDir / "routes.json").string();
    std::ofstream(routesFile) << RoutesJson(routes);
    Start(script, key, routesFile);
  }

  ~LocalHttpsServer() {
    if (mServer > 0) {
      kill(mServer, SIGKILL);
      waitpid(mServer, nullptr, 0);
    }
    if (!mDir.empty()) {
      std::error_code ignored;
      std::filesystem::remove_all(mDir, ignored);
    }
  }
  LocalHttpsServer(const LocalHttpsServer&) = delete;
  LocalHttpsServer& operator=(const LocalHttpsServer&) = delete;

  // Why the server cannot run here (missing tools), or empty.
  const std::string& SkipReason() const { return mSkipReason; }
  // What went wrong while starting it, or empty.
  const std::string& Error() const { return mError; }
  std::string Url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(mPort) + path;
  }
  // The certificate to trust (PEM).
  const std::string& CertFile() const { return mCert; }

  // A port on 127.0.0.1 that nothing listens on: bound by the kernel's choice, then released.
  static int ClosedPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
      port = ntohs(address.sin_port);
    }
    close(fd);
    return port;
  }

 private:
  static constexpr const char* kServerScript = R"PY(
import http.server, json, ssl, sys, time

with open(sys.argv[3]) as f:
    ROUTES = {r["path"]: r for r in json.load(f)}
BODY = b"hello"

class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def do_GET(self):
        route = ROUTES.get(self.path, {"status": 404, "headers": [], "delay": 0})
        time.sleep(route["delay"])
        self.send_response_only(route["status"])
        for name, value in route["headers"]:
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

  static bool HasTool(const std::string& name) {
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
  }

  static std::string RoutesJson(const std::vector<HttpsRoute>& routes) {
    nlohmann::json list = nlohmann::json::array();
    for (const HttpsRoute& r : routes) {
      nlohmann::json headers = nlohmann::json::array();
      for (const auto& [name, value] : r.headers)
        headers.push_back({name, value});
      list.push_back(
          {{"path", r.path}, {"status", r.status}, {"headers", headers}, {"delay", r.delaySeconds}});
    }
    return list.dump();
  }

  void Start(const std::string& script, const std::string& key, const std::string& routesFile) {
    int out[2];
    if (pipe(out) != 0) {
      mError = "no pipe";
      return;
    }
    mServer = fork();
    if (mServer < 0) {
      close(out[0]);
      close(out[1]);
      mError = "no process for the test server";
      return;
    }
    if (mServer == 0) {
      dup2(out[1], STDOUT_FILENO);
      close(out[0]);
      close(out[1]);
      execlp("python3", "python3", script.c_str(), mCert.c_str(), key.c_str(), routesFile.c_str(),
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(out[1]);
    // Waits for the readiness line rather than guessing how long the interpreter takes to start.
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
      pollfd p{out[0], POLLIN, 0};
      if (poll(&p, 1, 200) <= 0)
        continue;
      char buffer[64];
      const ssize_t n = read(out[0], buffer, sizeof buffer);
      if (n <= 0)
        break;
      line.append(buffer, static_cast<size_t>(n));
    }
    close(out[0]);
    if (line.rfind("READY ", 0) != 0) {
      mError = "the test server did not start: '" + line + "'";
      return;
    }
    mPort = std::stoi(line.substr(6));
  }

  std::string mSkipReason;
  std::string mError;
  std::filesystem::path mDir;
  std::string mCert;
  pid_t mServer = -1;
  int mPort = 0;
};

}  // namespace testsupport

#pragma once
// Shared fixtures of the platform tests: a fresh temporary folder and an
// HTTP/1.1 server on 127.0.0.1 that answers from a handler and keeps what it got.

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace vx::test {

class TempDir {
public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }

private:
  std::filesystem::path path_;
};

struct HttpRequest {
  std::string method;
  std::string target;
  std::string content_type;
  std::string body;
};

struct HttpReply {
  int status = 200;
  std::string body;
  std::string location;   // sent as Location when not empty
  double delay_seconds = 0;  // wait before answering (time-out tests)
};

// cpp-httplib's server, on a port of its own choosing, answering every
// method and path from the handler.
class LocalHttpServer {
public:
  using Handler = std::function<HttpReply(const HttpRequest&)>;
  explicit LocalHttpServer(Handler handler);
  ~LocalHttpServer();

  int port() const { return port_; }
  std::string Url(const std::string& target) const;
  std::vector<HttpRequest> Requests() const;

private:
  Handler handler_;
  std::unique_ptr<httplib::Server> server_;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::vector<HttpRequest> requests_;
  std::thread thread_;
};

}  // namespace vx::test

/*
 * Gives tests a scratch folder and a real HTTP server on the loopback address. The server's
 * constructor returns only once the accept loop is running on its own thread. From then on
 * httplib's threads record each request and ask the handler for a reply, while the test thread
 * reads the record through the same mutex.
 */
#include "tests/engine_platform/test_support.h"

#include <httplib.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>

namespace vx::test {

TempDir::TempDir() {
  // mkdtemp replaces the X characters in place, so the pattern has to be a writable string.
  std::string pattern = (std::filesystem::temp_directory_path() / "vexmark-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  // A test may have taken away write permission, which would block the removal. The error_code
  // overloads keep the destructor from throwing over file errors.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

LocalHttpServer::LocalHttpServer(Handler handler)
    : handler_(std::move(handler)), server_(std::make_unique<httplib::Server>()) {
  auto answer = [this](const httplib::Request& in, httplib::Response& out) {
    HttpRequest req;
    req.method = in.method;
    req.target = in.target;
    req.content_type = in.get_header_value("Content-Type");
    req.body = in.body;
    {
      // The lock ends before the handler runs, so a slow handler does not block Requests().
      std::lock_guard lock(mutex_);
      requests_.push_back(req);
    }
    HttpReply reply = handler_(req);
    if (reply.delay_seconds > 0) {
      // Held back, but never past the server's end.
      auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(reply.delay_seconds);
      while (!stopping_ && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    out.status = reply.status;
    out.body = reply.body;
    if (!reply.location.empty()) out.set_header("Location", reply.location);
  };
  server_->Get(".*", answer).Post(".*", answer).Put(".*", answer).Delete(".*", answer).Patch(".*", answer);
  // Bound and listening here: a request made at once waits to be accepted.
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("cannot listen on 127.0.0.1");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // A stop that came before the accept loop began would not end it.
  for (int waited = 0; !server_->is_running(); ++waited) {
    if (waited == 5000) throw std::runtime_error("the test server did not start");
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

LocalHttpServer::~LocalHttpServer() {
  // The flag goes first: join waits for answers in progress, and a delayed one leaves its loop
  // early only when it sees the flag.
  stopping_ = true;
  server_->stop();
  thread_.join();
}

std::string LocalHttpServer::Url(const std::string& target) const {
  return "http://127.0.0.1:" + std::to_string(port_) + target;
}

std::vector<HttpRequest> LocalHttpServer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

}  // namespace vx::test

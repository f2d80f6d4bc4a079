#pragma once
// Plain HTTP(S) requests: the connectivity probe's page fetch and the
// analytics upload. Every request has a connect and a total time-out, follows
// no redirect unless asked, and keeps at most `max_body_bytes` of the body.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vx {

struct WebRequest {
  std::string url;
  std::string method = "GET";   // "GET" or "POST"
  std::string body;             // sent with POST
  std::string content_type;     // of the POST body
  double connect_timeout_seconds = 5;
  double total_timeout_seconds = 10;
  bool follow_redirects = false;
  // The body is cut at this size and the transfer stopped there; `truncated`
  // says so. Keeps a hostile or broken peer from filling memory.
  std::size_t max_body_bytes = 1 << 20;
};

struct WebResponse {
  // HTTP status of the answer; 0 when none arrived (no network, name lookup,
  // refused, time-out), with `error` saying why.
  int status = 0;
  std::string body;
  bool truncated = false;
  std::string error;
  bool Answered() const { return status != 0; }
};

// Completed by the worker thread (or a browser callback), polled by the main thread once per frame.
class PendingWebResponse {
public:
  bool Done() const { return done_.load(std::memory_order_acquire); }
  // Valid once Done() is true.
  const WebResponse& Response() const { return response_; }

private:
  friend class WebClient;
  WebResponse response_;
  std::atomic<bool> done_{false};
};

class WebClient {
public:
  virtual ~WebClient();
  // Blocks until the answer or a time-out: for worker threads, and for the
  // places that accept a wait.
  virtual WebResponse Send(const WebRequest& request) = 0;
  // Queued to this client's worker thread (requests run one after the other);
  // never blocks. Requests still queued when the client goes are completed
  // with the error "cancelled". In a build without threads (the browser's)
  // it is started at once through StartRequest instead.
  std::shared_ptr<const PendingWebResponse> SendAsync(WebRequest request);

protected:
  // Without threads: starts the request and calls `done` on the main thread
  // when it ends. By default it sends at once and blocks.
  virtual void StartRequest(WebRequest request, std::function<void(WebResponse)> done);
  static void Complete(PendingWebResponse& pending, WebResponse response);

  // Implementations call this first in their destructor, so the worker stops
  // before the parts Send uses are gone.
  void StopWorker();

private:
  void Work();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::pair<WebRequest, std::shared_ptr<PendingWebResponse>>> queue_;
  bool stopping_ = false;
  std::thread worker_;
  // Without threads: requests started and not yet answered.
  std::vector<std::weak_ptr<PendingWebResponse>> started_;
};

// libcurl; only http and https, also after a redirect.
std::unique_ptr<WebClient> MakeCurlWebClient();

// The status-code rule of the connectivity probe: 200 to 298 inclusive.
inline bool IsProbeSuccess(int status) { return status >= 200 && status <= 298; }

}  // namespace vx

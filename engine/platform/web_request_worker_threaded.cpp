// SendAsync on a worker thread of the client's own (builds with threads).
#include "engine/platform/web_request.h"

namespace vx {

// Requests not yet begun are taken out under the lock and cancelled after the join. One already
// being sent is finished first, so this can wait as long as that request takes. A second call
// finds no worker and returns.
void WebClient::StopWorker() {
  std::deque<std::pair<WebRequest, std::shared_ptr<PendingWebResponse>>> left;
  {
    std::lock_guard lock(mutex_);
    if (stopping_ && !worker_.joinable()) return;
    stopping_ = true;
    left.swap(queue_);
  }
  wake_.notify_all();
  // Joined without the lock, which the worker needs to see stopping_.
  if (worker_.joinable()) worker_.join();
  for (auto& [request, pending] : left) {
    pending->response_.error = "cancelled";
    pending->done_.store(true, std::memory_order_release);
  }
}

std::shared_ptr<const PendingWebResponse> WebClient::SendAsync(WebRequest request) {
  auto pending = std::make_shared<PendingWebResponse>();
  {
    std::lock_guard lock(mutex_);
    if (stopping_) {
      pending->response_.error = "cancelled";
      pending->done_.store(true, std::memory_order_release);
      return pending;
    }
    queue_.emplace_back(std::move(request), pending);
    // Started on first use, so a client that only sends synchronously has no thread.
    if (!worker_.joinable()) worker_ = std::thread([this] { Work(); });
  }
  wake_.notify_one();
  return pending;
}

void WebClient::Work() {
  while (true) {
    std::pair<WebRequest, std::shared_ptr<PendingWebResponse>> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    // Sent without the lock, so SendAsync can queue more meanwhile. The flag is set last, as it
    // lets the polling thread read the response.
    job.second->response_ = Send(job.first);
    job.second->done_.store(true, std::memory_order_release);
  }
}

}  // namespace vx

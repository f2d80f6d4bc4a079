// SendAsync in a build without threads (the browser's): each request is
// started at once through StartRequest, and its answer comes back on the
// main thread from the page's event loop.
#include "engine/platform/web_request.h"

#include <algorithm>

namespace vx {

void WebClient::StopWorker() {
  std::vector<std::weak_ptr<PendingWebResponse>> left;
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    stopping_ = true;
    left.swap(started_);
  }
  // An answer that comes after this finds its request already cancelled.
  for (auto& weak : left) {
    auto pending = weak.lock();
    if (pending && !pending->Done()) {
      WebResponse cancelled;
      cancelled.error = "cancelled";
      Complete(*pending, std::move(cancelled));
    }
  }
}

std::shared_ptr<const PendingWebResponse> WebClient::SendAsync(WebRequest request) {
  auto pending = std::make_shared<PendingWebResponse>();
  {
    std::lock_guard lock(mutex_);
    if (stopping_) {
      WebResponse cancelled;
      cancelled.error = "cancelled";
      Complete(*pending, std::move(cancelled));
      return pending;
    }
    std::erase_if(started_, [](const std::weak_ptr<PendingWebResponse>& w) {
      auto p = w.lock();
      return !p || p->Done();
    });
    started_.push_back(pending);
  }
  std::weak_ptr<PendingWebResponse> weak = pending;
  StartRequest(std::move(request), [weak](WebResponse response) {
    auto p = weak.lock();
    if (p && !p->Done()) Complete(*p, std::move(response));
  });
  return pending;
}

void WebClient::Work() {}

}  // namespace vx

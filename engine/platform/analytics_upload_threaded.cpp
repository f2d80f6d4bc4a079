// The analytics upload on a thread of its own: batches are POSTed with the
// blocking Send, so a slow server holds up only this thread.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/platform/analytics_upload.h"
#include "engine/platform/log.h"

namespace vx {
namespace {

class ThreadedUploader final : public AnalyticsUploader {
public:
  explicit ThreadedUploader(AnalyticsUpload options) : options_(std::move(options)) {
    if (options_.batch_size == 0) options_.batch_size = 1;
    worker_ = std::thread([this] { Upload(); });
  }

  ~ThreadedUploader() override {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
  }

  void Add(std::string line) override {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(line));
    if (pending_.size() > kMaxPending) {
      pending_.pop_front();
      if (!dropped_reported_) {
        dropped_reported_ = true;
        Log::Warning("analytics: upload backlog full; the oldest events are only kept in the file");
      }
    }
    if (pending_.size() >= options_.batch_size) wake_.notify_all();
  }

  void Flush() override {
    std::lock_guard lock(mutex_);
    if (!pending_.empty()) flush_requested_ = true;
    wake_.notify_all();
  }

private:
  void Upload() {
    const auto interval = std::chrono::duration<double>(options_.interval_seconds);
    std::unique_lock lock(mutex_);
    bool failed = false;
    while (true) {
      // After a failure only the interval (or the end) starts the next round,
      // so a server that is down is not hammered.
      wake_.wait_for(lock, interval, [&] {
        return stopping_ || (!failed && (flush_requested_ || pending_.size() >= options_.batch_size));
      });
      flush_requested_ = false;
      failed = false;
      bool last_round = stopping_;
      // Everything queued goes, batch by batch, until a batch fails; what
      // failed waits for the next round.
      while (!pending_.empty()) {
        std::size_t count = std::min(pending_.size(), options_.batch_size);
        std::string body;
        for (std::size_t i = 0; i < count; ++i) body += pending_[i] + "\n";
        lock.unlock();
        WebResponse response = options_.client->Send(AnalyticsBatchRequest(options_, std::move(body)));
        bool sent = AnalyticsBatchSent(options_, response, failing_);
        lock.lock();
        if (!sent) {
          failed = true;
          break;
        }
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(count));
      }
      if (last_round) return;
    }
  }

  AnalyticsUpload options_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::string> pending_;
  bool stopping_ = false;
  bool flush_requested_ = false;
  bool dropped_reported_ = false;
  bool failing_ = false;  // only touched by the worker
  std::thread worker_;
};

}  // namespace

std::unique_ptr<AnalyticsUploader> MakeAnalyticsUploader(AnalyticsUpload options) {
  return std::make_unique<ThreadedUploader>(std::move(options));
}

}  // namespace vx

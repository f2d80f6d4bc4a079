// The analytics upload in a build without threads (the browser's): batches
// go through the web client's SendAsync, one at a time, and the page's
// event loop (a timer) watches the answer and starts each interval's round.
#include <emscripten/eventloop.h>

#include <deque>

#include "engine/platform/analytics_upload.h"
#include "engine/platform/log.h"

namespace vx {
namespace {

// How often an answer is looked for while a batch is out.
constexpr double kPollMs = 100;

class EventLoopUploader final : public AnalyticsUploader {
public:
  explicit EventLoopUploader(AnalyticsUpload options) : options_(std::move(options)) {
    if (options_.batch_size == 0) options_.batch_size = 1;
    interval_ = emscripten_set_interval(&EventLoopUploader::OnInterval, options_.interval_seconds * 1000.0, this);
  }

  ~EventLoopUploader() override {
    emscripten_clear_interval(interval_);
    if (poll_ != 0) emscripten_clear_timeout(poll_);
    // What is left goes once more; nobody is left to hear the answer.
    in_flight_.reset();
    if (!pending_.empty()) options_.client->SendAsync(AnalyticsBatchRequest(options_, Batch(pending_.size())));
  }

  void Add(std::string line) override {
    pending_.push_back(std::move(line));
    if (pending_.size() > kMaxPending) {
      pending_.pop_front();
      if (!dropped_reported_) {
        dropped_reported_ = true;
        Log::Warning("analytics: upload backlog full; the oldest events are only kept in the file");
      }
    }
    if (!failed_ && pending_.size() >= options_.batch_size) SendNext();
  }

  void Flush() override {
    if (!failed_) SendNext();
  }

private:
  std::string Batch(std::size_t count) const {
    std::string body;
    for (std::size_t i = 0; i < count; ++i) body += pending_[i] + "\n";
    return body;
  }

  // Starts the next batch unless one is out or nothing is queued.
  void SendNext() {
    if (in_flight_ || pending_.empty()) return;
    in_count_ = std::min(pending_.size(), options_.batch_size);
    in_flight_ = options_.client->SendAsync(AnalyticsBatchRequest(options_, Batch(in_count_)));
    poll_ = emscripten_set_timeout(&EventLoopUploader::OnPoll, kPollMs, this);
  }

  static void OnPoll(void* self) {
    auto* u = static_cast<EventLoopUploader*>(self);
    u->poll_ = 0;
    if (!u->in_flight_) return;
    if (!u->in_flight_->Done()) {
      u->poll_ = emscripten_set_timeout(&EventLoopUploader::OnPoll, kPollMs, self);
      return;
    }
    const bool sent = AnalyticsBatchSent(u->options_, u->in_flight_->Response(), u->failing_);
    u->in_flight_.reset();
    if (!sent) {
      // What failed waits for the next interval.
      u->failed_ = true;
      return;
    }
    u->pending_.erase(u->pending_.begin(), u->pending_.begin() + static_cast<std::ptrdiff_t>(u->in_count_));
    // The rest of a round goes batch by batch.
    if (u->round_ || u->pending_.size() >= u->options_.batch_size) u->SendNext();
    if (u->pending_.empty()) u->round_ = false;
  }

  static void OnInterval(void* self) {
    auto* u = static_cast<EventLoopUploader*>(self);
    u->failed_ = false;
    u->round_ = true;
    u->SendNext();
  }

  AnalyticsUpload options_;
  std::deque<std::string> pending_;
  std::shared_ptr<const PendingWebResponse> in_flight_;
  std::size_t in_count_ = 0;
  long interval_ = 0;
  long poll_ = 0;
  bool failed_ = false;    // a batch failed: only the interval starts again
  bool round_ = false;     // the interval's round: everything queued goes
  bool failing_ = false;
  bool dropped_reported_ = false;
};

}  // namespace

std::unique_ptr<AnalyticsUploader> MakeAnalyticsUploader(AnalyticsUpload options) {
  return std::make_unique<EventLoopUploader>(std::move(options));
}

}  // namespace vx

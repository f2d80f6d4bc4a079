#include "engine/platform/analytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/platform/log.h"
#include "engine/platform/plain_file.h"
#include "engine/platform/web_request.h"

namespace vx {
namespace {

// Held for upload at most; beyond this the oldest events go (they are in the file).
constexpr std::size_t kMaxPending = 5000;

double FloatAsShortestDouble(float value) {
  char digits[32];
  auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
  if (ec != std::errc()) return value;
  double out = value;
  std::from_chars(digits, end, out);
  return out;
}

double WallSeconds() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

class FileAnalytics final : public AnalyticsService {
public:
  explicit FileAnalytics(FileAnalyticsOptions options) : options_(std::move(options)) {
    if (!options_.clock) options_.clock = &WallSeconds;
    // A link at the log's name is not appended through, and a pipe there is not
    // waited on: events then stay off the disk, as for any file that cannot be opened.
    std::string error;
    fd_ = OpenPlainFile(options_.file, O_WRONLY | O_APPEND | O_CREAT, error);
    if (fd_ < 0) {
      file_failed_ = file_reported_ = true;
      Log::Error("analytics: " + error + "; events are not kept on disk");
    }
    if (!options_.upload.url.empty() && options_.upload.client) {
      if (options_.upload.batch_size == 0) options_.upload.batch_size = 1;
      uploader_ = std::thread([this] { Upload(); });
    }
  }

  ~FileAnalytics() override {
    if (uploader_.joinable()) {
      {
        std::lock_guard lock(mutex_);
        stopping_ = true;
      }
      wake_.notify_all();
      uploader_.join();
    }
    if (fd_ >= 0) {
      fsync(fd_);
      close(fd_);
    }
  }

  void LogEvent(const std::string& name) override { Append(FormatAnalyticsLine(options_.clock(), name)); }

  void LogEvent(const std::string& name, const AnalyticsParams& params) override {
    Append(FormatAnalyticsLine(options_.clock(), name, params));
  }

  void Flush() override {
    std::lock_guard lock(mutex_);
    if (fd_ >= 0 && fsync(fd_) != 0) ReportFileError("cannot sync", errno);
    if (!pending_.empty()) flush_requested_ = true;
    wake_.notify_all();
  }

private:
  void Append(std::string line) {
    line += '\n';
    std::lock_guard lock(mutex_);
    if (fd_ >= 0 && !file_failed_) {
      std::size_t done = 0;
      while (done < line.size()) {
        ssize_t n = write(fd_, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
          ReportFileError("cannot write", n < 0 ? errno : ENOSPC);
          break;
        }
        done += static_cast<std::size_t>(n);
      }
    }
    if (uploader_.joinable()) {
      line.pop_back();
      pending_.push_back(std::move(line));
      if (pending_.size() > kMaxPending) {
        pending_.pop_front();
        if (!dropped_reported_) {
          dropped_reported_ = true;
          Log::Warning("analytics: upload backlog full; the oldest events are only kept in the file");
        }
      }
      if (pending_.size() >= options_.upload.batch_size) wake_.notify_all();
    }
  }

  // Called with mutex_ held (or before the uploader exists).
  void ReportFileError(const char* what, int err) {
    file_failed_ = true;
    if (file_reported_) return;
    file_reported_ = true;
    Log::Error(std::string("analytics: ") + what + " " + options_.file.string() + ": " + std::strerror(err) +
               "; events are not kept on disk");
  }

  void Upload() {
    const auto interval = std::chrono::duration<double>(options_.upload.interval_seconds);
    std::unique_lock lock(mutex_);
    bool failed = false;
    while (true) {
      // After a failure only the interval (or the end) starts the next round,
      // so a server that is down is not hammered.
      wake_.wait_for(lock, interval, [&] {
        return stopping_ || (!failed && (flush_requested_ || pending_.size() >= options_.upload.batch_size));
      });
      flush_requested_ = false;
      failed = false;
      bool last_round = stopping_;
      // Everything queued goes, batch by batch, until a batch fails; what
      // failed waits for the next round.
      while (!pending_.empty()) {
        std::size_t count = std::min(pending_.size(), options_.upload.batch_size);
        std::string body;
        for (std::size_t i = 0; i < count; ++i) body += pending_[i] + "\n";
        lock.unlock();
        bool sent = Post(body);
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

  bool Post(const std::string& body) {
    WebRequest request;
    request.url = options_.upload.url;
    request.method = "POST";
    request.body = body;
    request.content_type = "application/x-ndjson";
    request.connect_timeout_seconds = 3;
    request.total_timeout_seconds = 10;
    request.max_body_bytes = 4096;
    WebResponse response = options_.upload.client->Send(request);
    bool ok = response.status >= 200 && response.status < 300;
    if (!ok && !upload_failing_) {
      Log::Warning("analytics: upload to " + options_.upload.url + " failed (" +
                   (response.Answered() ? "status " + std::to_string(response.status) : response.error) +
                   "); trying again later");
    } else if (ok && upload_failing_) {
      Log::Info("analytics: upload to " + options_.upload.url + " works again");
    }
    upload_failing_ = !ok;
    return ok;
  }

  FileAnalyticsOptions options_;
  int fd_ = -1;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::string> pending_;
  bool stopping_ = false;
  bool flush_requested_ = false;
  bool file_failed_ = false;
  bool file_reported_ = false;
  bool dropped_reported_ = false;
  bool upload_failing_ = false;  // only touched by the uploader thread
  std::thread uploader_;
};

}  // namespace

namespace {

// Invalid UTF-8 in a name is replaced rather than thrown on: reporting never fails.
std::string Dump(const nlohmann::ordered_json& line) {
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

std::string FormatAnalyticsLine(double t, const std::string& name) {
  nlohmann::ordered_json line;
  line["t"] = t;
  line["name"] = name;
  return Dump(line);
}

std::string FormatAnalyticsLine(double t, const std::string& name, const AnalyticsParams& params) {
  nlohmann::ordered_json line;
  line["t"] = t;
  line["name"] = name;
  nlohmann::ordered_json values = nlohmann::ordered_json::object();
  for (const auto& [key, value] : params) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) values[key] = *i;
    else if (const auto* f = std::get_if<float>(&value)) values[key] = FloatAsShortestDouble(*f);
    else values[key] = std::get<std::string>(value);
  }
  line["params"] = std::move(values);
  return Dump(line);
}

std::unique_ptr<AnalyticsService> MakeFileAnalytics(FileAnalyticsOptions options) {
  return std::make_unique<FileAnalytics>(std::move(options));
}

void RecordingAnalytics::LogEvent(const std::string& name) {
  std::lock_guard lock(mutex_);
  events_.push_back({name, {}, false});
}

void RecordingAnalytics::LogEvent(const std::string& name, const AnalyticsParams& params) {
  std::lock_guard lock(mutex_);
  events_.push_back({name, params, true});
}

std::vector<RecordingAnalytics::Event> RecordingAnalytics::Events() const {
  std::lock_guard lock(mutex_);
  return events_;
}

void RecordingAnalytics::Clear() {
  std::lock_guard lock(mutex_);
  events_.clear();
}

}  // namespace vx

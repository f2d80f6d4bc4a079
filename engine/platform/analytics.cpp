/*
 * Turns each event into one JSON line, appends it to a log file and hands the same line to an
 * optional uploader. The line is formatted first; one mutex then covers both the write and the
 * hand-over, so the file and the upload queue receive events in the same order. A disk failure
 * ends the file writes but leaves the upload running. The request and answer helpers serve the
 * uploader, and a second service keeps events in memory instead.
 */
#include "engine/platform/analytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>

#include <nlohmann/json.hpp>

#include "engine/platform/analytics_upload.h"
#include "engine/platform/log.h"
#include "engine/platform/plain_file.h"
#include "engine/platform/web_request.h"

namespace vx {
namespace {

// Widening 1.1f directly gives about 1.10000002384, and the JSON would show all those digits.
// Printing the float in its shortest form, "1.1", and parsing that as a double gives a value that
// prints as 1.1 again.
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
    // Filled in before any event can arrive, because both LogEvent forms call the clock without
    // testing it.
    if (!options_.clock) options_.clock = &WallSeconds;
    // A link at the log's name is not appended through, and a pipe there is not
    // waited on: events then stay off the disk, as for any file that cannot be opened.
    std::string error;
    fd_ = OpenPlainFile(options_.file, O_WRONLY | O_APPEND | O_CREAT, error);
    if (fd_ < 0) {
      // Setting both flags keeps ReportFileError silent later, since the message below already
      // tells of the failure.
      file_failed_ = file_reported_ = true;
      Log::Error("analytics: " + error + "; events are not kept on disk");
    }
    if (!options_.upload.url.empty() && options_.upload.client) uploader_ = MakeAnalyticsUploader(options_.upload);
  }

  ~FileAnalytics() override {
    // What is left is sent once more before the log is closed.
    uploader_.reset();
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
    // A failed sync also sets file_failed_, so Append stops writing although the descriptor stays
    // open until destruction.
    if (fd_ >= 0 && fsync(fd_) != 0) ReportFileError("cannot sync", errno);
    if (uploader_) uploader_->Flush();
  }

private:
  // The clock was read before the lock is taken, so with several threads the "t" values in the
  // file can be slightly out of order.
  void Append(std::string line) {
    line += '\n';
    std::lock_guard lock(mutex_);
    if (fd_ >= 0 && !file_failed_) {
      std::size_t done = 0;
      // A write may take only part of the line: if 60 of 100 bytes go out, the next call offers
      // the remaining 40. The held mutex keeps other events out of the gap.
      while (done < line.size()) {
        ssize_t n = write(fd_, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
          // A result of 0 sets no errno, so a full disk is reported in its place.
          ReportFileError("cannot write", n < 0 ? errno : ENOSPC);
          break;
        }
        done += static_cast<std::size_t>(n);
      }
    }
    if (uploader_) {
      // The newline was needed for the file only; the uploader adds its own when it builds a
      // batch.
      line.pop_back();
      uploader_->Add(std::move(line));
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

  FileAnalyticsOptions options_;
  int fd_ = -1;
  std::mutex mutex_;
  bool file_failed_ = false;
  bool file_reported_ = false;
  std::unique_ptr<AnalyticsUploader> uploader_;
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
  // Starting from an explicit object makes an empty parameter list print as {} and not null. A
  // repeated key keeps its first position and takes the last value.
  nlohmann::ordered_json values = nlohmann::ordered_json::object();
  for (const auto& [key, value] : params) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) values[key] = *i;
    else if (const auto* f = std::get_if<float>(&value)) values[key] = FloatAsShortestDouble(*f);
    else values[key] = std::get<std::string>(value);
  }
  line["params"] = std::move(values);
  return Dump(line);
}

WebRequest AnalyticsBatchRequest(const AnalyticsUpload& options, std::string body) {
  WebRequest request;
  request.url = options.url;
  request.method = "POST";
  request.body = std::move(body);
  request.content_type = "application/x-ndjson";
  request.connect_timeout_seconds = 3;
  request.total_timeout_seconds = 10;
  request.max_body_bytes = 4096;
  return request;
}

// The caller keeps `failing` between batches, so only changes are logged: answers 503, 503, 200
// give one warning, silence, then one recovery message.
bool AnalyticsBatchSent(const AnalyticsUpload& options, const WebResponse& response, bool& failing) {
  bool ok = response.status >= 200 && response.status < 300;
  if (!ok && !failing) {
    Log::Warning("analytics: upload to " + options.url + " failed (" +
                 (response.Answered() ? "status " + std::to_string(response.status) : response.error) +
                 "); trying again later");
  } else if (ok && failing) {
    Log::Info("analytics: upload to " + options.url + " works again");
  }
  failing = !ok;
  return ok;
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
  // Returns a copy made under the lock, so the caller can walk it while other threads go on
  // logging.
  return events_;
}

void RecordingAnalytics::Clear() {
  std::lock_guard lock(mutex_);
  events_.clear();
}

}  // namespace vx

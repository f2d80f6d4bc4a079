#pragma once
// The analytics service: named events with an optional ordered set of typed
// values. Reporting is fire-and-forget: no call fails, blocks on the network
// or throws, whatever happens to the file or the upload.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace vx {

class WebClient;

// A 32-bit integer, a 32-bit float or a text, kept apart in the log so that
// dashboards see the type the event was sent with.
using AnalyticsValue = std::variant<std::int32_t, float, std::string>;
// In the order the values were added; the log keeps that order.
using AnalyticsParams = std::vector<std::pair<std::string, AnalyticsValue>>;

class AnalyticsService {
public:
  virtual ~AnalyticsService() = default;
  virtual void LogEvent(const std::string& name) = 0;
  virtual void LogEvent(const std::string& name, const AnalyticsParams& params) = 0;
  // Everything logged so far is on disk when this returns (and a pending
  // upload is started, not waited for).
  virtual void Flush() = 0;
};

// One line of analytics.jsonl: {"t": 12.5, "name": "NuevoGame", "params": {"grupo": 0}}.
// A float is written with the digits that read back as the same float (1.1f
// as 1.1, 2.0f as 2.0); integers without a point; texts unchanged (UTF-8).
// An event sent by name alone has no "params" member, so the log shows which
// of the two forms was called: {"t": 2.5, "name": "Share"}.
std::string FormatAnalyticsLine(double t, const std::string& name);
std::string FormatAnalyticsLine(double t, const std::string& name, const AnalyticsParams& params);

struct AnalyticsUpload {
  std::string url;                 // empty: no upload
  WebClient* client = nullptr;     // outlives the service
  double interval_seconds = 30;    // a batch goes at least this often
  std::size_t batch_size = 50;     // events per request; a full batch goes at once
};

struct FileAnalyticsOptions {
  std::filesystem::path file;                  // normally DATA/analytics.jsonl
  std::function<double()> clock;               // "t"; empty: seconds since 1970
  AnalyticsUpload upload;
};

// Appends each event as one line with a single write, so a line is in the
// file once LogEvent returns even if the process is killed after; fsync on
// Flush and on destruction. A file that cannot be opened or written is logged
// once and events are then only uploaded (if at all); a link, a pipe or a folder
// at the file's name counts as one that cannot be opened, and is left as it is.
// The upload runs on its own thread (in a build without threads, on the
// page's event loop): the batch body is the events' lines
// (application/x-ndjson) POSTed to the address; a failed batch stays queued
// for the next interval (at most a few thousand events are held, the oldest
// dropped first), never retried from LogEvent. On destruction what is left is
// sent once more.
std::unique_ptr<AnalyticsService> MakeFileAnalytics(FileAnalyticsOptions options);

// Keeps every event in memory, for tests of the game's reporting.
class RecordingAnalytics final : public AnalyticsService {
public:
  struct Event {
    std::string name;
    AnalyticsParams params;
    bool with_params = false;  // which of the two LogEvent forms was used
  };
  void LogEvent(const std::string& name) override;
  void LogEvent(const std::string& name, const AnalyticsParams& params) override;
  void Flush() override {}
  std::vector<Event> Events() const;
  void Clear();

private:
  mutable std::mutex mutex_;
  std::vector<Event> events_;
};

}  // namespace vx

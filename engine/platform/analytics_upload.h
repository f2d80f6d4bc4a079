#pragma once
// The analytics upload queue behind MakeFileAnalytics: events' lines are
// batched and POSTed to the upload address. Two implementations, chosen at
// build time: a thread of its own (analytics_upload_threaded.cpp), and, in a
// build without threads (the browser's), the page's event loop
// (analytics_upload_event_loop.cpp). The rules are the same: a full batch
// goes at once, whatever is queued goes at least every interval and on
// Flush, a failed batch waits for the next interval (never retried from Add),
// at most kMaxPending events are held (the oldest dropped first, told once),
// and on destruction what is left is sent once more.
#include <cstddef>
#include <memory>
#include <string>

#include "engine/platform/analytics.h"
#include "engine/platform/web_request.h"

namespace vx {

class AnalyticsUploader {
public:
  // Held for upload at most; beyond this the oldest events go (they are in the file).
  static constexpr std::size_t kMaxPending = 5000;

  virtual ~AnalyticsUploader() = default;
  // One event's line, without its newline. Never blocks.
  virtual void Add(std::string line) = 0;
  // Starts sending whatever is queued; never waits for it.
  virtual void Flush() = 0;
};

// `options.url` is not empty and `options.client` is set; a batch size of 0 is taken as 1.
std::unique_ptr<AnalyticsUploader> MakeAnalyticsUploader(AnalyticsUpload options);

// The POST of one batch (the events' lines, each ending in a newline); true
// on a 2xx answer. Tells the first failure of a spell and the recovery.
WebRequest AnalyticsBatchRequest(const AnalyticsUpload& options, std::string body);
bool AnalyticsBatchSent(const AnalyticsUpload& options, const WebResponse& response, bool& failing);

}  // namespace vx

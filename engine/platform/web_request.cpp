#include "engine/platform/web_request.h"

#ifndef __EMSCRIPTEN__
#include <curl/curl.h>
#endif

#include <mutex>

#include "engine/platform/log.h"

namespace vx {
#ifndef __EMSCRIPTEN__  // the browser build sends through fetch instead of libcurl
namespace {

struct Sink {
  std::string* body;
  std::size_t limit;
  bool truncated = false;
};

std::size_t Collect(char* data, std::size_t size, std::size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  std::size_t bytes = size * count;
  std::size_t room = sink->limit - sink->body->size();
  if (bytes > room) {
    sink->body->append(data, room);
    sink->truncated = true;
    return 0;  // stops the transfer: the rest is not wanted
  }
  sink->body->append(data, bytes);
  return bytes;
}

long Millis(double seconds) { return seconds <= 0 ? 0L : static_cast<long>(seconds * 1000.0 + 0.5); }

class CurlWebClient final : public WebClient {
public:
  CurlWebClient() {
    // curl_global_init is process-wide by its own rules: once, before any thread uses curl.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  }
  ~CurlWebClient() override { StopWorker(); }

  WebResponse Send(const WebRequest& request) override {
    WebResponse response;
    CURL* curl = curl_easy_init();
    if (!curl) {
      response.error = "cannot start a request";
      return response;
    }
    char error[CURL_ERROR_SIZE] = {};
    Sink sink{&response.body, request.max_body_bytes};
    curl_slist* headers = nullptr;
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, request.follow_redirects ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, Millis(request.connect_timeout_seconds));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, Millis(request.total_timeout_seconds));
    // Signals would reach the game's threads; time-outs work without them.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "vexmark");
    if (request.method == "POST") {
      curl_easy_setopt(curl, CURLOPT_POST, 1L);
      curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
      curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
      if (!request.content_type.empty())
        headers = curl_slist_append(headers, ("Content-Type: " + request.content_type).c_str());
      // No "Expect: 100-continue" round trip for small batches.
      headers = curl_slist_append(headers, "Expect:");
      curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    }

    CURLcode rc = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    if (rc == CURLE_OK || (rc == CURLE_WRITE_ERROR && sink.truncated)) {
      response.status = static_cast<int>(status);
      response.truncated = sink.truncated;
    } else {
      response.status = 0;
      response.body.clear();
      response.error = error[0] ? error : curl_easy_strerror(rc);
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return response;
  }
};

}  // namespace
#endif

WebClient::~WebClient() { StopWorker(); }

void WebClient::StartRequest(WebRequest request, std::function<void(WebResponse)> done) {
  done(Send(request));
}

void WebClient::Complete(PendingWebResponse& pending, WebResponse response) {
  pending.response_ = std::move(response);
  pending.done_.store(true, std::memory_order_release);
}

#ifndef __EMSCRIPTEN__
std::unique_ptr<WebClient> MakeCurlWebClient() { return std::make_unique<CurlWebClient>(); }
#endif

}  // namespace vx

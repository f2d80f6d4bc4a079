/*
 * Sends web requests through the browser's fetch, in two ways that share the same set-up and the
 * same reading of the result. StartRequest returns at once and leaves a small heap record with the
 * fetch, which the completion callback reads, passes on and deletes. Send blocks, and so runs only
 * off the page's own thread. Both check the address before starting a fetch, and both copy the
 * answer out before closing the fetch that owns the bytes.
 */
#include <emscripten.h>
#include <emscripten/fetch.h>
#include <emscripten/threading.h>

#include <cstring>
#include <functional>

#include "engine/platform/log.h"
#include "engine/platform/web/browser_platform.h"

namespace vx {
namespace {

// Fills the attributes of a fetch of `request`; `headers` and the body must
// outlive the call to emscripten_fetch, which copies them.
void Describe(const WebRequest& request, emscripten_fetch_attr_t& attr, const char** headers) {
  // Zeroes the struct, which must come first: the strncpy below copies at most one byte less than
  // the field holds and relies on the zero already at its end.
  emscripten_fetch_attr_init(&attr);
  std::strncpy(attr.requestMethod, request.method == "POST" ? "POST" : "GET", sizeof(attr.requestMethod) - 1);
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_REPLACE;
  // Zero or less means no time-out; otherwise seconds are rounded to the nearest millisecond, so
  // 2.5 gives 2500.
  attr.timeoutMSecs = request.total_timeout_seconds <= 0
                          ? 0
                          : static_cast<unsigned long>(request.total_timeout_seconds * 1000.0 + 0.5);
  if (request.method == "POST") {
    attr.requestData = request.body.data();
    attr.requestDataSize = request.body.size();
    if (!request.content_type.empty()) attr.requestHeaders = headers;
  }
}

WebResponse Answer(const emscripten_fetch_t* fetch, std::size_t max_body_bytes) {
  WebResponse response;
  response.status = fetch->status;
  // Status 0 means no HTTP answer came, so `error` is filled and the body below stays empty; a 404
  // is an answer and keeps its body.
  if (response.status == 0) {
    response.error = fetch->statusText[0] ? fetch->statusText : "no answer (offline, refused, blocked or timed out)";
  }
  std::size_t size = static_cast<std::size_t>(fetch->numBytes);
  if (size > max_body_bytes) {
    size = max_body_bytes;
    response.truncated = true;
  }
  if (fetch->data != nullptr && response.status != 0) response.body.assign(fetch->data, size);
  return response;
}

// What a fetch started without waiting carries until its answer.
struct Started {
  std::size_t max_body_bytes = 0;
  std::function<void(WebResponse)> done;
};

// Serves success and failure alike, as Answer tells them apart by the status. It reaches the
// record and not the client, so it can still run after the client is gone.
void Finished(emscripten_fetch_t* fetch) {
  auto* started = static_cast<Started*>(fetch->userData);
  WebResponse response = Answer(fetch, started->max_body_bytes);
  emscripten_fetch_close(fetch);
  started->done(std::move(response));
  delete started;
}

class FetchWebClient final : public WebClient {
public:
  ~FetchWebClient() override { StopWorker(); }

protected:
  // The page's own thread never waits: the answer comes from the event loop.
  void StartRequest(WebRequest request, std::function<void(WebResponse)> done) override {
    if (!IsOpenableUrl(request.url)) {
      WebResponse refused;
      refused.error = "not an http or https address";
      done(std::move(refused));
      return;
    }
    emscripten_fetch_attr_t attr;
    const char* headers[] = {"Content-Type", request.content_type.c_str(), nullptr};
    Describe(request, attr, headers);
    attr.userData = new Started{request.max_body_bytes, std::move(done)};
    attr.onsuccess = &Finished;
    attr.onerror = &Finished;
    emscripten_fetch(&attr, request.url.c_str());
  }

public:
  WebResponse Send(const WebRequest& request) override {
    WebResponse response;
    if (emscripten_is_main_browser_thread()) {
      response.error = "blocking request refused on the page's thread";
      Log::Error("web request: " + response.error + ": " + request.url);
      return response;
    }
    if (!IsOpenableUrl(request.url)) {
      response.error = "not an http or https address";
      return response;
    }
    emscripten_fetch_attr_t attr;
    const char* headers[] = {"Content-Type", request.content_type.c_str(), nullptr};
    Describe(request, attr, headers);
    attr.attributes |= EMSCRIPTEN_FETCH_SYNCHRONOUS;
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, request.url.c_str());
    if (fetch == nullptr) {
      response.error = "the browser refused the request";
      return response;
    }
    response = Answer(fetch, request.max_body_bytes);
    emscripten_fetch_close(fetch);
    return response;
  }
};

}  // namespace

std::unique_ptr<WebClient> MakeFetchWebClient() { return std::make_unique<FetchWebClient>(); }

}  // namespace vx

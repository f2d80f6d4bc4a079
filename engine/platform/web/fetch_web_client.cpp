#include <emscripten.h>
#include <emscripten/fetch.h>
#include <emscripten/threading.h>

#include <cstring>

#include "engine/platform/log.h"
#include "engine/platform/web/browser_platform.h"

namespace vx {
namespace {

class FetchWebClient final : public WebClient {
public:
  ~FetchWebClient() override { StopWorker(); }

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
    emscripten_fetch_attr_init(&attr);
    std::strncpy(attr.requestMethod, request.method == "POST" ? "POST" : "GET", sizeof(attr.requestMethod) - 1);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_SYNCHRONOUS | EMSCRIPTEN_FETCH_REPLACE;
    attr.timeoutMSecs = request.total_timeout_seconds <= 0
                            ? 0
                            : static_cast<unsigned long>(request.total_timeout_seconds * 1000.0 + 0.5);
    const char* headers[] = {"Content-Type", request.content_type.c_str(), nullptr};
    if (request.method == "POST") {
      attr.requestData = request.body.data();
      attr.requestDataSize = request.body.size();
      if (!request.content_type.empty()) attr.requestHeaders = headers;
    }
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, request.url.c_str());
    if (fetch == nullptr) {
      response.error = "the browser refused the request";
      return response;
    }
    response.status = fetch->status;
    if (response.status == 0) {
      response.error = fetch->statusText[0] ? fetch->statusText : "no answer (offline, refused, blocked or timed out)";
    }
    std::size_t size = static_cast<std::size_t>(fetch->numBytes);
    if (size > request.max_body_bytes) {
      size = request.max_body_bytes;
      response.truncated = true;
    }
    if (fetch->data != nullptr) response.body.assign(fetch->data, size);
    emscripten_fetch_close(fetch);
    return response;
  }
};

}  // namespace

std::unique_ptr<WebClient> MakeFetchWebClient() { return std::make_unique<FetchWebClient>(); }

}  // namespace vx

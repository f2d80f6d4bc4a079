/*
 * Sends blocking HTTP requests through libcurl in builds outside the browser, and holds the parts
 * of WebClient that are the same with or without threads. A request first obtains the function
 * table, which loads the library on first use; a failed load is remembered and fails each later
 * request with the same text. Then one curl handle is set up, run and freed within the call, so
 * calls share nothing but that table. The body arrives piece by piece in a callback that cuts it
 * at the request's limit.
 */
#include "engine/platform/web_request.h"

#ifndef __EMSCRIPTEN__
#include <curl/curl.h>
#include <dlfcn.h>
#endif

#include <mutex>
#include <string>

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
  // The body never grows past the limit, so this cannot wrap below zero. With a limit of 1000 and
  // 900 held, a piece of 300 adds 100 and stops; a body of exactly 1000 is not marked truncated.
  std::size_t room = sink->limit - sink->body->size();
  if (bytes > room) {
    sink->body->append(data, room);
    sink->truncated = true;
    return 0;  // stops the transfer: the rest is not wanted
  }
  sink->body->append(data, bytes);
  return bytes;
}

// Rounds to the nearest millisecond. Zero or less becomes 0, which libcurl takes as no total
// limit, and as its own default for connecting.
long Millis(double seconds) { return seconds <= 0 ? 0L : static_cast<long>(seconds * 1000.0 + 0.5); }

// libcurl and the two dozen libraries it needs are loaded at the first
// request, not at start-up: the first frame never waits for them. Loaded
// once for the process and never unloaded, as curl_global_init asks.
struct Curl {
  CURLcode (*global_init)(long);
  CURL* (*easy_init)();
  CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
  CURLcode (*easy_perform)(CURL*);
  CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
  const char* (*easy_strerror)(CURLcode);
  void (*easy_cleanup)(CURL*);
  curl_slist* (*slist_append)(curl_slist*, const char*);
  void (*slist_free_all)(curl_slist*);
  std::string error;  // why it could not be loaded; empty when it was
};

template <class F>
bool Bind(void* library, const char* name, F& out) {
  // The type comes from the table's field and nothing checks it against the library: a field
  // declared wrongly would still bind.
  out = reinterpret_cast<F>(dlsym(library, name));
  return out != nullptr;
}

const Curl& LoadCurl() {
  // A function-local static: simultaneous first callers wait for one of them to finish the load.
  static const Curl curl = [] {
    Curl c{};
    void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
      const char* why = dlerror();
      c.error = std::string("libcurl cannot be loaded: ") + (why != nullptr ? why : "unknown");
      Log::Error(c.error + "; requests fail");
      return c;
    }
    bool ok = Bind(library, "curl_global_init", c.global_init) && Bind(library, "curl_easy_init", c.easy_init) &&
              Bind(library, "curl_easy_setopt", c.easy_setopt) && Bind(library, "curl_easy_perform", c.easy_perform) &&
              Bind(library, "curl_easy_getinfo", c.easy_getinfo) &&
              Bind(library, "curl_easy_strerror", c.easy_strerror) &&
              Bind(library, "curl_easy_cleanup", c.easy_cleanup) &&
              Bind(library, "curl_slist_append", c.slist_append) &&
              Bind(library, "curl_slist_free_all", c.slist_free_all);
    if (!ok) {
      c.error = "libcurl lacks a function this game calls";
      Log::Error(c.error + "; requests fail");
      return c;
    }
    // Before any thread uses curl, once: this initialiser runs once.
    c.global_init(CURL_GLOBAL_DEFAULT);
    return c;
  }();
  return curl;
}

class CurlWebClient final : public WebClient {
public:
  ~CurlWebClient() override { StopWorker(); }

  WebResponse Send(const WebRequest& request) override {
    WebResponse response;
    const Curl& api = LoadCurl();
    if (!api.error.empty()) {
      response.error = api.error;
      return response;
    }
    CURL* curl = api.easy_init();
    if (!curl) {
      response.error = "cannot start a request";
      return response;
    }
    char error[CURL_ERROR_SIZE] = {};
    Sink sink{&response.body, request.max_body_bytes};
    curl_slist* headers = nullptr;
    api.easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    api.easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    api.easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    api.easy_setopt(curl, CURLOPT_FOLLOWLOCATION, request.follow_redirects ? 1L : 0L);
    api.easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    api.easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, Millis(request.connect_timeout_seconds));
    api.easy_setopt(curl, CURLOPT_TIMEOUT_MS, Millis(request.total_timeout_seconds));
    // Signals would reach the game's threads; time-outs work without them.
    api.easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    api.easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Collect);
    // libcurl keeps only the addresses of `sink` and `error`, so both must stay in scope until the
    // transfer is over.
    api.easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    api.easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    api.easy_setopt(curl, CURLOPT_USERAGENT, "vexmark");
    if (request.method == "POST") {
      api.easy_setopt(curl, CURLOPT_POST, 1L);
      // Not copied by libcurl: `request` must keep the body until the transfer ends. The explicit
      // size lets it hold zero bytes.
      api.easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
      api.easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
      if (!request.content_type.empty())
        headers = api.slist_append(headers, ("Content-Type: " + request.content_type).c_str());
      // No "Expect: 100-continue" round trip for small batches.
      headers = api.slist_append(headers, "Expect:");
      api.easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    }

    CURLcode rc = api.easy_perform(curl);
    long status = 0;
    api.easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    // Cutting the body ends the transfer with a write error, which here counts as an answer. Any
    // other failure drops the partial body and reports status 0, even if a status line had
    // arrived.
    if (rc == CURLE_OK || (rc == CURLE_WRITE_ERROR && sink.truncated)) {
      response.status = static_cast<int>(status);
      response.truncated = sink.truncated;
    } else {
      response.status = 0;
      response.body.clear();
      response.error = error[0] ? error : api.easy_strerror(rc);
    }
    api.slist_free_all(headers);
    api.easy_cleanup(curl);
    return response;
  }
};

}  // namespace
#endif

// Finds nothing left to do when the subclass has already stopped the worker.
WebClient::~WebClient() { StopWorker(); }

void WebClient::StartRequest(WebRequest request, std::function<void(WebResponse)> done) {
  done(Send(request));
}

// The response is stored before the flag, which is set with release order, so a reader who sees
// Done() true also sees the whole response.
void WebClient::Complete(PendingWebResponse& pending, WebResponse response) {
  pending.response_ = std::move(response);
  pending.done_.store(true, std::memory_order_release);
}

#ifndef __EMSCRIPTEN__
std::unique_ptr<WebClient> MakeCurlWebClient() { return std::make_unique<CurlWebClient>(); }
#endif

}  // namespace vx

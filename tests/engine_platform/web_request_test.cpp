/*
 * Runs the curl web client against a local server whose replies are fixed by path in Route. The
 * synchronous tests check what Send returns for answers, for failures and for bodies over the
 * limit. The last two use SendAsync, where the caller holds a shared pending response and polls
 * Done() before reading it, and they also cover what becomes of pending requests when the client
 * is destroyed.
 */
#include "engine/platform/web_request.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/engine_platform/test_support.h"

namespace vx {
namespace {

test::HttpReply Route(const test::HttpRequest& req) {
  if (req.target == "/page") return {200, "<!doctype html><title>Marker</title>", "", 0};
  if (req.target == "/missing") return {404, "not here", "", 0};
  if (req.target == "/moved") return {301, "", "/page", 0};
  if (req.target == "/slow") return {200, "late", "", 3};
  if (req.target == "/big") return {200, std::string(100000, 'x'), "", 0};
  if (req.target == "/echo") return {201, req.method + " " + req.content_type + " " + req.body, "", 0};
  return {500, "", "", 0};
}

// Both limits are bounded so that a stuck connection fails the test instead of hanging it.
WebRequest Get(const std::string& url) {
  WebRequest r;
  r.url = url;
  r.connect_timeout_seconds = 2;
  r.total_timeout_seconds = 5;
  return r;
}

TEST(WebRequest, StatusAndBodyAsTheServerSentThem) {
  test::LocalHttpServer server(Route);
  auto client = MakeCurlWebClient();

  WebResponse page = client->Send(Get(server.Url("/page")));
  EXPECT_EQ(page.status, 200);
  EXPECT_EQ(page.body, "<!doctype html><title>Marker</title>");
  EXPECT_TRUE(page.error.empty());

  WebResponse missing = client->Send(Get(server.Url("/missing")));
  EXPECT_EQ(missing.status, 404);
  EXPECT_EQ(missing.body, "not here");

  // The probe must see a redirect as the redirect, not as the page behind it.
  WebResponse moved = client->Send(Get(server.Url("/moved")));
  EXPECT_EQ(moved.status, 301);
  WebRequest follow = Get(server.Url("/moved"));
  follow.follow_redirects = true;
  EXPECT_EQ(client->Send(follow).status, 200);

  // /echo returns method, content type and body joined by spaces, so one comparison shows that all
  // three arrived, newlines included.
  WebRequest post = Get(server.Url("/echo"));
  post.method = "POST";
  post.body = "a=1\nb=2\n";
  post.content_type = "application/x-ndjson";
  WebResponse echoed = client->Send(post);
  EXPECT_EQ(echoed.status, 201);
  EXPECT_EQ(echoed.body, "POST application/x-ndjson a=1\nb=2\n");
}

TEST(WebRequest, FailuresComeBackAsNoAnswer) {
  test::LocalHttpServer server(Route);
  auto client = MakeCurlWebClient();

  WebRequest slow = Get(server.Url("/slow"));
  slow.total_timeout_seconds = 0.3;
  WebResponse late = client->Send(slow);
  EXPECT_FALSE(late.Answered());
  EXPECT_TRUE(late.body.empty());
  EXPECT_FALSE(late.error.empty());

  // The inner server is destroyed before its port is used, so nothing should be listening there
  // and the connection is refused.
  int closed_port;
  {
    test::LocalHttpServer gone(Route);
    closed_port = gone.port();
  }
  WebResponse refused = client->Send(Get("http://127.0.0.1:" + std::to_string(closed_port) + "/page"));
  EXPECT_FALSE(refused.Answered());
  EXPECT_FALSE(refused.error.empty());

  // Neither a scheme other than HTTP nor a malformed address may produce an answer, even where the
  // file exists locally.
  for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "not a url"}) {
    WebResponse r = client->Send(Get(url));
    EXPECT_FALSE(r.Answered()) << url;
    EXPECT_TRUE(r.body.empty()) << url;
  }
}

TEST(WebRequest, BodyIsCutAtTheLimitAndStillAnswers) {
  test::LocalHttpServer server(Route);
  auto client = MakeCurlWebClient();
  WebRequest r = Get(server.Url("/big"));
  // Of 100000 bytes the first 80 are kept and truncated is set, yet the status stays 200. With
  // room for 200000, the whole body arrives and the flag stays clear.
  r.max_body_bytes = 80;
  WebResponse cut = client->Send(r);
  EXPECT_EQ(cut.status, 200);
  EXPECT_EQ(cut.body, std::string(80, 'x'));
  EXPECT_TRUE(cut.truncated);
  r.max_body_bytes = 200000;
  WebResponse whole = client->Send(r);
  EXPECT_EQ(whole.body.size(), 100000u);
  EXPECT_FALSE(whole.truncated);
}

TEST(WebRequest, AsyncCompletesOnTheWorkerWhileTheCallerPolls) {
  test::LocalHttpServer server(Route);
  auto client = MakeCurlWebClient();
  auto first = client->SendAsync(Get(server.Url("/page")));
  auto second = client->SendAsync(Get(server.Url("/missing")));
  // Polled as a frame loop would, with a watchdog in rounds rather than a time goal.
  for (int round = 0; round < 1000 && !(first->Done() && second->Done()); ++round)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(first->Done());
  ASSERT_TRUE(second->Done());
  EXPECT_EQ(first->Response().status, 200);
  EXPECT_EQ(first->Response().body, "<!doctype html><title>Marker</title>");
  EXPECT_EQ(second->Response().status, 404);
}

TEST(WebRequest, QueuedRequestsAreCancelledWhenTheClientGoes) {
  test::LocalHttpServer server(Route);
  // Declared outside the block so that the responses outlive the client and can be examined after
  // its destructor.
  std::shared_ptr<const PendingWebResponse> running, queued;
  {
    auto client = MakeCurlWebClient();
    WebRequest slow = Get(server.Url("/slow"));
    slow.total_timeout_seconds = 0.5;
    running = client->SendAsync(slow);
    queued = client->SendAsync(Get(server.Url("/page")));
    // Waits, for 200 rounds of 5 ms at most, until the server has seen a request. The slow one is
    // then under way, and the other still queued behind it, when the client is destroyed.
    for (int round = 0; round < 200 && server.Requests().empty(); ++round)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // No polling here: both responses must be done by the time the client's destructor returns.
  ASSERT_TRUE(running->Done());
  ASSERT_TRUE(queued->Done());
  EXPECT_FALSE(running->Response().Answered());  // timed out
  EXPECT_EQ(queued->Response().error, "cancelled");
}

}  // namespace
}  // namespace vx

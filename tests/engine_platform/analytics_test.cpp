#include "engine/platform/analytics.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/platform/log.h"
#include "engine/platform/web_request.h"
#include "tests/engine_platform/test_support.h"

namespace vx {
namespace {

std::vector<std::string> ReadLines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(AnalyticsLine, KeepsTypesOrderAndTextsAsSent) {
  struct Case {
    std::string name;
    AnalyticsParams params;
    std::string expected;
  };
  const Case cases[] = {
      {"NuevoGame", {{"grupo", 0}, {"seccion", -1}},
       R"({"t":2.5,"name":"NuevoGame","params":{"grupo":0,"seccion":-1}})"},
      // Order as added, not sorted: "seccion" after "logoFallo".
      {"GameOver", {{"logoFallo", std::string("Café Noir")}, {"seccion", 3}},
       R"({"t":2.5,"name":"GameOver","params":{"logoFallo":"Café Noir","seccion":3}})"},
      {"NuevoJuego", {{"Timer", 1.1f}}, R"({"t":2.5,"name":"NuevoJuego","params":{"Timer":1.1}})"},
      // A whole float stays a float in the log.
      {"ContinuarNivel", {{"Timer", 2.0f}}, R"({"t":2.5,"name":"ContinuarNivel","params":{"Timer":2.0}})"},
      // Sent with an empty map: the map form, so a "params" member.
      {"Share", {}, R"({"t":2.5,"name":"Share","params":{}})"},
      {"quote\"d", {{"k", std::string("line\nbreak")}},
       R"({"t":2.5,"name":"quote\"d","params":{"k":"line\nbreak"}})"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatAnalyticsLine(2.5, c.name, c.params), c.expected) << c.name;
  // Sent by name alone: no "params" member at all.
  EXPECT_EQ(FormatAnalyticsLine(2.5, "Share"), R"({"t":2.5,"name":"Share"})");

  // Broken UTF-8 from a caller does not throw out of the reporting call.
  std::string line = FormatAnalyticsLine(0, "x", {{"bad", std::string("\xff\xfe")}});
  EXPECT_FALSE(nlohmann::json::parse(line, nullptr, false).is_discarded());
}

TEST(AnalyticsFile, EveryLineIsOnDiskWhenTheProcessIsKilled) {
  test::TempDir dir;
  auto file = dir.path() / "analytics.jsonl";
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    double t = 0;
    auto analytics = MakeFileAnalytics({file, [&] { return t += 1; }, {}});
    analytics->LogEvent("NuevoGame", {{"grupo", 1}, {"seccion", 2}});
    analytics->LogEvent("AnuncioCorrecto");
    kill(getpid(), SIGKILL);
    _exit(99);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status));

  // A later run appends to the same log.
  {
    auto analytics = MakeFileAnalytics({file, [] { return 10.0; }, {}});
    analytics->LogEvent("grupo1_seccion", {{"valor", 2}});
  }
  auto lines = ReadLines(file);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], R"({"t":1.0,"name":"NuevoGame","params":{"grupo":1,"seccion":2}})");
  EXPECT_EQ(lines[1], R"({"t":2.0,"name":"AnuncioCorrecto"})");
  EXPECT_EQ(lines[2], R"({"t":10.0,"name":"grupo1_seccion","params":{"valor":2}})");
}

TEST(AnalyticsFile, UnwritableLogIsReportedOnceAndTheCallerGoesOn) {
  test::TempDir dir;
  Log::StartCapture();
  {
    auto analytics = MakeFileAnalytics({dir.path() / "missing-folder" / "analytics.jsonl", {}, {}});
    for (int i = 0; i < 3; ++i) analytics->LogEvent("Share");
    analytics->Flush();
  }
  // A file that opens but cannot take data: a full disk (writes past 16 bytes
  // fail, for root as well).
  {
    signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit limit = saved;
    limit.rlim_cur = 16;
    auto analytics = MakeFileAnalytics({dir.path() / "full.jsonl", {}, {}});
    setrlimit(RLIMIT_FSIZE, &limit);
    for (int i = 0; i < 3; ++i) analytics->LogEvent("Share");
    setrlimit(RLIMIT_FSIZE, &saved);
  }
  Log::StopCapture();
  int missing = 0, full = 0;
  for (const auto& line : Log::Captured()) {
    missing += line.find("missing-folder") != std::string::npos;
    full += line.find("full.jsonl") != std::string::npos;
  }
  EXPECT_EQ(missing, 1);
  EXPECT_EQ(full, 1);
}

// A link, a pipe or a folder at the log's name: one line, nothing appended
// through it, and it stays as it is.
TEST(AnalyticsFile, NothingPlantedAtTheLogsNameIsFollowed) {
  test::TempDir dir, outside;
  const auto canary = outside.path() / "canary";
  std::ofstream(canary) << "keep";
  const auto stamp = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
  std::filesystem::last_write_time(canary, stamp);
  const auto nowhere = outside.path() / "not-there";
  const auto file = dir.path() / "analytics.jsonl";

  struct Case {
    std::string name;
    std::function<void()> plant;
    std::string said;
  };
  int reader = -1;
  const std::vector<Case> cases = {
      {"a link to a file", [&] { std::filesystem::create_symlink(canary, file); }, "is a link"},
      {"a dangling link", [&] { std::filesystem::create_symlink(nowhere, file); }, "is a link"},
      // With a reader the pipe would open at once and take every event (one
      // that nobody reads is in the whole-game runs, which have a watchdog).
      {"a pipe that is read",
       [&] {
         ASSERT_EQ(mkfifo(file.c_str(), 0644), 0);
         reader = open(file.c_str(), O_RDONLY | O_NONBLOCK);
       },
       "is a pipe"},
      {"a folder", [&] { std::filesystem::create_directory(file); }, "is a folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(file);
    c.plant();
    Log::StartCapture();
    {
      auto analytics = MakeFileAnalytics({file, {}, {}});
      for (int i = 0; i < 3; ++i) analytics->LogEvent("Share");
      analytics->Flush();
    }
    Log::StopCapture();
    ASSERT_EQ(Log::Captured().size(), 1u);
    EXPECT_NE(Log::Captured()[0].find(c.said), std::string::npos) << Log::Captured()[0];
    if (reader >= 0) {
      char byte;
      EXPECT_LE(read(reader, &byte, 1), 0);  // nothing arrived
      close(reader);
      reader = -1;
    }
    EXPECT_EQ(std::filesystem::symlink_status(file).type() == std::filesystem::file_type::symlink,
              c.name.find("link") != std::string::npos);
  }
  std::ifstream in(canary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep");
  EXPECT_EQ(std::filesystem::last_write_time(canary), stamp);
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(nowhere)));
}

struct UploadServer {
  std::mutex mutex;
  std::condition_variable changed;
  int fail_first = 0;  // answer this many requests with 500
  bool hold = false;   // keep requests waiting until released
  int answered = 0;

  test::HttpReply Handle(const test::HttpRequest&) {
    std::unique_lock lock(mutex);
    changed.wait_for(lock, std::chrono::seconds(10), [&] { return !hold; });
    ++answered;
    changed.notify_all();
    return {answered <= fail_first ? 500 : 204, "", "", 0};
  }
};

std::vector<std::string> UploadedLines(const test::LocalHttpServer& server, int status_filter_from = 0) {
  std::vector<std::string> lines;
  auto requests = server.Requests();
  for (std::size_t i = static_cast<std::size_t>(status_filter_from); i < requests.size(); ++i) {
    std::string body = requests[i].body;
    for (std::size_t start = 0, end; (end = body.find('\n', start)) != std::string::npos; start = end + 1)
      lines.push_back(body.substr(start, end - start));
  }
  return lines;
}

TEST(AnalyticsUpload, BatchesArePostedAndAFailedOneIsSentAgainLater) {
  test::TempDir dir;
  UploadServer state;
  state.fail_first = 1;
  test::LocalHttpServer server([&](const test::HttpRequest& r) { return state.Handle(r); });
  auto web = MakeCurlWebClient();
  {
    FileAnalyticsOptions options{dir.path() / "analytics.jsonl", [] { return 1.0; },
                                 {server.Url("/collect"), web.get(), 0.05, 2}};
    auto analytics = MakeFileAnalytics(options);
    analytics->LogEvent("a");
    analytics->LogEvent("b");  // a full batch: goes at once, and fails
    analytics->LogEvent("c");
    for (int round = 0; round < 400 && server.Requests().size() < 3; ++round)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    analytics->LogEvent("d");
  }  // what is left goes at destruction

  auto requests = server.Requests();
  ASSERT_GE(requests.size(), 3u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].target, "/collect");
  EXPECT_EQ(requests[0].content_type, "application/x-ndjson");
  EXPECT_EQ(requests[0].body, "{\"t\":1.0,\"name\":\"a\"}\n{\"t\":1.0,\"name\":\"b\"}\n");
  // After the failed first request every event arrives exactly once, in order.
  std::vector<std::string> names;
  for (const auto& line : UploadedLines(server, 1)) names.push_back(nlohmann::json::parse(line)["name"]);
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(ReadLines(dir.path() / "analytics.jsonl").size(), 4u);
}

TEST(AnalyticsUpload, ASlowServerNeverHoldsUpTheCaller) {
  test::TempDir dir;
  UploadServer state;
  state.hold = true;
  test::LocalHttpServer server([&](const test::HttpRequest& r) { return state.Handle(r); });
  auto web = MakeCurlWebClient();
  FileAnalyticsOptions options{dir.path() / "analytics.jsonl", {}, {server.Url("/collect"), web.get(), 0.05, 1}};
  auto analytics = MakeFileAnalytics(options);
  analytics->LogEvent("first");
  for (int round = 0; round < 400 && server.Requests().empty(); ++round)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_EQ(server.Requests().size(), 1u);

  // The upload is now stuck inside the server; reporting still goes straight to the file.
  for (int i = 0; i < 20; ++i) analytics->LogEvent("more", {{"i", i}});
  analytics->Flush();
  {
    std::lock_guard lock(state.mutex);
    EXPECT_EQ(state.answered, 0);
    state.hold = false;
  }
  state.changed.notify_all();
  EXPECT_EQ(ReadLines(dir.path() / "analytics.jsonl").size(), 21u);
}

}  // namespace
}  // namespace vx

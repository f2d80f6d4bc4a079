#include "engine/platform/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "engine/platform/log.h"
#include "tests/engine_platform/test_support.h"

namespace vx {
namespace {

void WriteText(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; }

TEST(Settings, ShippedFileHasEveryKeyWithTheBuiltInType) {
  Log::StartCapture();
  Settings shipped = Settings::Load(std::filesystem::path(VEXMARK_SOURCE_DIR) / "content/settings/vexmark.json");
  Settings builtin;
  Log::StopCapture();
  EXPECT_TRUE(Log::Captured().empty());
  for (const char* key :
       {setting::kAdsAppId, setting::kAdsUnitPlain, setting::kAdsUnitVideo, setting::kAdsTestDevice,
        setting::kStorePageUrl, setting::kShareChooserTitle, setting::kProbeUrl, setting::kProbeMarker,
        setting::kAnalyticsUploadUrl}) {
    ASSERT_TRUE(shipped.Values().contains(key)) << key;
    EXPECT_TRUE(shipped.Values()[key].is_string()) << key;
    EXPECT_EQ(shipped.GetString(key), builtin.GetString(key)) << key;
  }
  for (const char* key : {setting::kProbeTimeoutSeconds, setting::kAnalyticsUploadIntervalSeconds,
                          setting::kHouseAdsLatencySeconds, setting::kHouseAdsFillRate}) {
    ASSERT_TRUE(shipped.Values().contains(key)) << key;
    EXPECT_DOUBLE_EQ(shipped.GetDouble(key, -1), builtin.GetDouble(key, -2)) << key;
  }
  EXPECT_EQ(shipped.GetInt(setting::kAnalyticsUploadBatchSize), builtin.GetInt(setting::kAnalyticsUploadBatchSize));
  // No upload unless an installation asks for one.
  EXPECT_EQ(shipped.GetString(setting::kAnalyticsUploadUrl), "");
}

TEST(Settings, ShippedStorePageIsTheStoresAppDetailsPageWithTheIdKey) {
  Settings shipped = Settings::Load(std::filesystem::path(VEXMARK_SOURCE_DIR) / "content/settings/vexmark.json");
  const std::string url = shipped.GetString(setting::kStorePageUrl);
  const std::size_t query = url.find('?');
  ASSERT_NE(query, std::string::npos) << url;
  EXPECT_TRUE(url.starts_with("https://")) << url;
  EXPECT_TRUE(url.substr(0, query).ends_with("/apps/details")) << url;
  const std::string id = url.substr(query + 1);
  ASSERT_TRUE(id.starts_with("id=")) << url;
  EXPECT_GT(id.size(), 3u) << "the package identifier is empty";
  EXPECT_EQ(id.find_first_of("&#= "), 2u) << "one id key and nothing after it: " << url;
}

TEST(Settings, MissingOrBrokenFileLogsAndLeavesTheDefaults) {
  test::TempDir dir;
  WriteText(dir.path() / "broken.json", "{\"ads_app_id\": ");
  WriteText(dir.path() / "array.json", "[1, 2]");
  for (const char* name : {"absent.json", "broken.json", "array.json"}) {
    Log::StartCapture();
    Settings s = Settings::Load(dir.path() / name);
    Log::StopCapture();
    EXPECT_TRUE(Log::CapturedContains(name)) << name;
    EXPECT_EQ(s.GetString(setting::kAdsAppId), Settings().GetString(setting::kAdsAppId)) << name;
    EXPECT_DOUBLE_EQ(s.GetDouble(setting::kHouseAdsFillRate), 1.0) << name;
  }
}

TEST(Settings, OverridesAndTypedReads) {
  test::TempDir dir;
  WriteText(dir.path() / "s.json",
            R"({"ads_unit_video": "from-file", "house_ads_fill_rate": "half", "custom_int": 7, "flag": true})");
  std::vector<std::pair<std::string, std::string>> overrides;
  for (const char* text : {"house_ads_latency_seconds=0.25", "store_page_url=https://x.test/a=b", "custom_int=9",
                           "custom_text=\"42\"", "plain=hello world", "custom_int=10"}) {
    std::pair<std::string, std::string> kv;
    ASSERT_TRUE(Settings::ParseOverride(text, kv)) << text;
    overrides.push_back(kv);
  }
  std::pair<std::string, std::string> bad;
  EXPECT_FALSE(Settings::ParseOverride("no-equals", bad));
  EXPECT_FALSE(Settings::ParseOverride("=value", bad));

  Log::StartCapture();
  Settings s = Settings::Load(dir.path() / "s.json", overrides);
  EXPECT_EQ(s.GetString(setting::kAdsUnitVideo), "from-file");
  EXPECT_DOUBLE_EQ(s.GetDouble(setting::kHouseAdsLatencySeconds), 0.25);
  EXPECT_EQ(s.GetString(setting::kStorePageUrl), "https://x.test/a=b");  // split at the first '='
  EXPECT_EQ(s.GetInt("custom_int"), 10);                                  // the last override wins
  EXPECT_DOUBLE_EQ(s.GetDouble("custom_int"), 10.0);
  EXPECT_EQ(s.GetString("custom_text"), "42");
  EXPECT_EQ(s.GetString("plain"), "hello world");
  EXPECT_TRUE(s.GetBool("flag"));
  EXPECT_EQ(s.GetString("unknown", "fallback"), "fallback");
  // One line for each key the game does not read, however often it comes,
  // and one for the refused fill rate.
  const std::vector<std::string> lines = Log::Captured();
  EXPECT_EQ(lines.size(), 5u);
  for (const char* key : {"custom_int", "flag", "custom_text", "plain"}) {
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [&](const std::string& l) { return l.find(std::string("unknown key \"") + key + "\"") != l.npos; }),
              1)
        << key;
  }

  // A value of the wrong type: the built-in default, logged once per key.
  EXPECT_DOUBLE_EQ(s.GetDouble(setting::kHouseAdsFillRate), 1.0);
  EXPECT_DOUBLE_EQ(s.GetDouble(setting::kHouseAdsFillRate), 1.0);
  EXPECT_EQ(s.GetInt(setting::kHouseAdsLatencySeconds, 3), 3);  // 0.25 is not a whole number
  Log::StopCapture();
  int fill = 0;
  for (const auto& line : Log::Captured()) fill += line.find(setting::kHouseAdsFillRate) != std::string::npos;
  EXPECT_EQ(fill, 1);
}

}  // namespace
}  // namespace vx

namespace vx {
namespace {

int LinesNaming(const std::string& key) {
  int n = 0;
  for (const auto& line : Log::Captured()) n += line.find("\"" + key + "\"") != std::string::npos;
  return n;
}

// Every key the game reads, with values out of its range or of the wrong
// type, from the file and from --set: each is refused with one line naming
// the key and the built-in default stands. The ends of each range are taken.
TEST(Settings, EveryKeyOutOfRangeOrOfTheWrongTypeIsRefused) {
  struct Case {
    const char* key;
    std::vector<nlohmann::json> refused;
    std::vector<nlohmann::json> taken;
  };
  const std::vector<Case> cases = {
      {setting::kProbeTimeoutSeconds, {0.4, 0, -1, 61, 1e10, "5", true}, {0.5, 60, 2}},
      {setting::kAnalyticsUploadIntervalSeconds, {9.99, 0, -1, 86401, 1e10, "30", nullptr}, {10, 86400, 45.5}},
      {setting::kAnalyticsUploadBatchSize, {0, -3, 5001, 1e10, 2.5, "50", false}, {1, 5000}},
      {setting::kHouseAdsLatencySeconds, {-0.01, 60.5, 1e10, "1"}, {0, 60, 0.25}},
      {setting::kHouseAdsFillRate, {-0.1, 1.01, 100, "half"}, {0, 1, 0.7}},
      {setting::kAdsAppId, {7, true, nlohmann::json::array({"a"})}, {"app"}},
      {setting::kAdsUnitPlain, {1}, {"plain"}},
      {setting::kAdsUnitVideo, {1}, {"video"}},
      {setting::kAdsTestDevice, {1}, {"device"}},
      {setting::kStorePageUrl, {1}, {"https://x.test/"}},
      {setting::kShareChooserTitle, {1}, {"Share"}},
      {setting::kProbeUrl, {1}, {"http://127.0.0.1/"}},
      {setting::kProbeMarker, {1}, {"Mark"}},
      {setting::kAnalyticsUploadUrl, {1}, {"http://127.0.0.1:9/"}},
  };
  test::TempDir dir;
  const Settings builtin;
  for (const auto& c : cases) {
    for (const auto& value : c.refused) {
      SCOPED_TRACE(std::string(c.key) + " = " + value.dump());
      WriteText(dir.path() / "s.json", nlohmann::json{{c.key, value}}.dump());
      Log::StartCapture();
      Settings fromFile = Settings::Load(dir.path() / "s.json");
      Log::StopCapture();
      EXPECT_EQ(Log::Captured().size(), 1u);
      EXPECT_EQ(LinesNaming(c.key), 1);
      EXPECT_FALSE(fromFile.Values().contains(c.key));
      if (c.taken.front().is_string()) {
        EXPECT_EQ(fromFile.GetString(c.key), builtin.GetString(c.key));
      } else {
        EXPECT_DOUBLE_EQ(fromFile.GetDouble(c.key), builtin.GetDouble(c.key));
      }

      // The same as an override, over a good value from the file: refused,
      // the file's value stays. (--set takes anything but a number, true,
      // false or a quoted text as plain text.)
      // A text setting takes the command line's words as written, so only
      // number settings can refuse an override.
      if (value.is_array() || value.is_null() || c.taken.front().is_string()) continue;
      const nlohmann::json good = c.taken.front();
      WriteText(dir.path() / "s.json", nlohmann::json{{c.key, good}}.dump());
      Log::StartCapture();
      Settings overridden = Settings::Load(dir.path() / "s.json", {{c.key, value.dump()}});
      Log::StopCapture();
      EXPECT_EQ(LinesNaming(c.key), 1);
      EXPECT_EQ(overridden.Values()[c.key], good);
    }
    for (const auto& value : c.taken) {
      SCOPED_TRACE(std::string(c.key) + " = " + value.dump());
      WriteText(dir.path() / "s.json", nlohmann::json{{c.key, value}}.dump());
      Log::StartCapture();
      Settings s = Settings::Load(dir.path() / "s.json");
      Log::StopCapture();
      EXPECT_TRUE(Log::Captured().empty());
      EXPECT_EQ(s.Values()[c.key], value);
    }
  }
  // On the command line a text setting of digits or "true" stays text.
  for (const char* written : {"12345", "true", "4.5"}) {
    Log::StartCapture();
    Settings overridden = Settings::Load(dir.path() / "absent.json", {{setting::kAdsTestDevice, written}});
    Log::StopCapture();
    EXPECT_EQ(overridden.GetString(setting::kAdsTestDevice), written);
    EXPECT_EQ(LinesNaming(setting::kAdsTestDevice), 0);
  }
  // The game's own Set keeps the same rules.
  Settings s;
  Log::StartCapture();
  s.Set(setting::kAnalyticsUploadIntervalSeconds, -1);
  Log::StopCapture();
  EXPECT_EQ(LinesNaming(setting::kAnalyticsUploadIntervalSeconds), 1);
  EXPECT_DOUBLE_EQ(s.GetDouble(setting::kAnalyticsUploadIntervalSeconds), 30.0);
}

std::string Nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// A file nested 200,000 deep, at the top or under a key, and an override as
// deep: refused with one line each, without a crash; a file nested a little
// is read.
TEST(Settings, DeeplyNestedFileIsRefusedWithoutACrash) {
  test::TempDir dir;
  WriteText(dir.path() / "deep.json", Nested(200000));
  WriteText(dir.path() / "deep-key.json", "{\"ads_app_id\": \"app\", \"x\": " + Nested(200000) + "}");
  WriteText(dir.path() / "shallow.json", "{\"ads_app_id\": \"app\", \"x\": " + Nested(8) + "}");
  for (const char* name : {"deep.json", "deep-key.json"}) {
    SCOPED_TRACE(name);
    Log::StartCapture();
    Settings s;
    s = Settings::Load(dir.path() / name);  // copied, as the platform keeps it
    Log::StopCapture();
    EXPECT_EQ(Log::Captured().size(), 1u);
    EXPECT_TRUE(Log::CapturedContains("nested deeper than"));
    EXPECT_EQ(s.GetString(setting::kAdsAppId), Settings().GetString(setting::kAdsAppId));
  }
  Log::StartCapture();
  Settings shallow = Settings::Load(dir.path() / "shallow.json", {{"probe_marker", Nested(200000)}});
  Log::StopCapture();
  EXPECT_EQ(shallow.GetString(setting::kAdsAppId), "app");
  // The deep override is taken as the text it is, not parsed.
  EXPECT_EQ(shallow.GetString(setting::kProbeMarker).size(), 400000u);
  EXPECT_EQ(LinesNaming("x"), 1);  // unknown, and only that
}

// A settings file that is a named pipe (or a folder) is refused at once with
// one line; a link to a plain file is read. The watchdog catches a hang.
TEST(Settings, PipeOrFolderAsTheFileIsRefusedAtOnce) {
  test::TempDir dir;
  ASSERT_EQ(mkfifo((dir.path() / "pipe.json").c_str(), 0644), 0);
  std::filesystem::create_directories(dir.path() / "folder.json");
  WriteText(dir.path() / "real.json", R"({"ads_app_id": "through-link"})");
  std::filesystem::create_symlink(dir.path() / "real.json", dir.path() / "link.json");
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    alarm(5);
    bool ok = true;
    for (const char* name : {"pipe.json", "folder.json"}) {
      Log::StartCapture();
      Settings s = Settings::Load(dir.path() / name);
      Log::StopCapture();
      ok = ok && Log::Captured().size() == 1 && Log::CapturedContains("not a regular file") &&
           s.GetString(setting::kAdsAppId) == Settings().GetString(setting::kAdsAppId);
    }
    ok = ok && Settings::Load(dir.path() / "link.json").GetString(setting::kAdsAppId) == "through-link";
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << "stopped by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace vx

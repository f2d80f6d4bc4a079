#include "engine/platform/settings.h"

#include <gtest/gtest.h>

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
  EXPECT_TRUE(Log::Captured().empty());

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

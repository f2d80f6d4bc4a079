#pragma once
// The deployment settings: values that belong to an installation, not to the
// code (ad identifiers, store page, probe page, upload address, house-ads
// timing). Read once at start-up from assets/settings.json, a flat JSON
// object; `--set key=value` replaces single values for one run.

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace vx {

// The keys the game reads. Each has a built-in default (the value shipped in
// content/settings/vexmark.json), used when the file lacks the key.
namespace setting {
inline constexpr const char* kAdsAppId = "ads_app_id";
inline constexpr const char* kAdsUnitPlain = "ads_unit_plain";   // full-screen ad of the plain slot
inline constexpr const char* kAdsUnitVideo = "ads_unit_video";   // full-screen ad of the video slot
inline constexpr const char* kAdsTestDevice = "ads_test_device";
inline constexpr const char* kStorePageUrl = "store_page_url";
inline constexpr const char* kShareChooserTitle = "share_chooser_title";
inline constexpr const char* kProbeUrl = "probe_url";
inline constexpr const char* kProbeMarker = "probe_marker";
inline constexpr const char* kProbeTimeoutSeconds = "probe_timeout_seconds";
inline constexpr const char* kAnalyticsUploadUrl = "analytics_upload_url";  // empty: no upload
inline constexpr const char* kAnalyticsUploadIntervalSeconds = "analytics_upload_interval_seconds";
inline constexpr const char* kAnalyticsUploadBatchSize = "analytics_upload_batch_size";  // events per request
inline constexpr const char* kHouseAdsLatencySeconds = "house_ads_latency_seconds";
// Folder address of the logo groups the assets lack (a page's); empty: none fetched.
inline constexpr const char* kLogoGroupsUrl = "logo_groups_url";
inline constexpr const char* kHouseAdsFillRate = "house_ads_fill_rate";  // 0..1, 1 = every load fills
}  // namespace setting

class Settings {
public:
  // Built-in defaults only.
  Settings();
  Settings(const Settings& other);
  Settings& operator=(const Settings& other);

  // Reads `file` (a missing, broken or too deeply nested file, one that is
  // not a plain file, or a value that is not an object: one log line, and
  // the defaults stand), then applies `overrides` in order. An override's
  // value is taken as JSON when it parses as a number, true, false or a
  // quoted text, else as the text it is: --set ads_unit_video=abc.
  // Every value of a key the game reads is checked against the key's type
  // and range (see settings.cpp); a value that breaks it is refused with one
  // line naming the key, and the key keeps the value it had (the built-in
  // default, or the file's under an override). A key the game does not read
  // gives one warning line and is kept.
  static Settings Load(const std::filesystem::path& file,
                       const std::vector<std::pair<std::string, std::string>>& overrides = {});

  // Checked as Load checks a value; a refused value is logged and not set.
  void Set(const std::string& key, nlohmann::json value);
  // Parses "key=value" as --set does; false for a text without '=' or with an empty key.
  static bool ParseOverride(std::string_view text, std::pair<std::string, std::string>& out);

  bool Has(const std::string& key) const;
  // Typed reads: a missing key gives the built-in default, else `fallback`; a
  // value of another type is logged once per key and gives the same.
  // Integers are accepted as doubles; a double is not taken as an integer.
  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  long long GetInt(const std::string& key, long long fallback = 0) const;
  double GetDouble(const std::string& key, double fallback = 0) const;
  bool GetBool(const std::string& key, bool fallback = false) const;

  const nlohmann::json& Values() const { return values_; }

private:
  void Accept(const std::string& key, nlohmann::json value, const std::string& source);
  void Set(const std::string& key, nlohmann::json value, const std::string& source);
  const nlohmann::json* Find(const std::string& key) const;
  void ReportType(const std::string& key, const char* wanted) const;

  nlohmann::json values_ = nlohmann::json::object();
  // Settings may be read from worker threads (ads, upload).
  mutable std::mutex report_mutex_;
  mutable std::vector<std::string> reported_;
};

}  // namespace vx

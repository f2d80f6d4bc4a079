#include "engine/platform/settings.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/platform/log.h"

namespace vx {
namespace {

// The same values as content/settings/vexmark.json, so a run without the file
// still has a whole, working set-up (house ads, no upload).
nlohmann::json Defaults() {
  return {
      {setting::kAdsAppId, "vexmark-house-app"},
      {setting::kAdsUnitPlain, "vexmark-house-interstitial"},
      {setting::kAdsUnitVideo, "vexmark-house-video"},
      {setting::kAdsTestDevice, "vexmark-desktop-test-device"},
      {setting::kStorePageUrl, "https://vexmark.example.org/store/apps/details?id=org.vexmark.game"},
      {setting::kShareChooserTitle, "Share Vexmark"},
      {setting::kProbeUrl, "http://example.com/"},
      {setting::kProbeMarker, "Example Domain"},
      {setting::kProbeTimeoutSeconds, 5.0},
      {setting::kAnalyticsUploadUrl, ""},
      {setting::kAnalyticsUploadIntervalSeconds, 30.0},
      {setting::kAnalyticsUploadBatchSize, 50},
      {setting::kHouseAdsLatencySeconds, 1.0},
      {setting::kHouseAdsFillRate, 1.0},
  };
}

const nlohmann::json& BuiltIn() {
  static const nlohmann::json defaults = Defaults();
  return defaults;
}

}  // namespace

Settings::Settings() = default;
Settings::Settings(const Settings& other) : values_(other.values_) {}
Settings& Settings::operator=(const Settings& other) {
  if (this != &other) {
    values_ = other.values_;
    std::lock_guard lock(report_mutex_);
    reported_.clear();
  }
  return *this;
}

Settings Settings::Load(const std::filesystem::path& file,
                        const std::vector<std::pair<std::string, std::string>>& overrides) {
  Settings settings;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log::Warning("settings: cannot read " + file.string() + "; using the built-in defaults");
  } else {
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json parsed = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded() || !parsed.is_object()) {
      Log::Warning("settings: " + file.string() + " is not a JSON object; using the built-in defaults");
    } else {
      settings.values_ = std::move(parsed);
    }
  }
  for (const auto& [key, value] : overrides) {
    nlohmann::json parsed = nlohmann::json::parse(value, nullptr, false);
    bool scalar = !parsed.is_discarded() && (parsed.is_number() || parsed.is_boolean() || parsed.is_string());
    settings.Set(key, scalar ? parsed : nlohmann::json(value));
  }
  return settings;
}

void Settings::Set(const std::string& key, nlohmann::json value) {
  values_[key] = std::move(value);
  std::lock_guard lock(report_mutex_);
  reported_.erase(std::remove(reported_.begin(), reported_.end(), key), reported_.end());
}

bool Settings::ParseOverride(std::string_view text, std::pair<std::string, std::string>& out) {
  std::size_t eq = text.find('=');
  if (eq == std::string_view::npos || eq == 0) return false;
  out = {std::string(text.substr(0, eq)), std::string(text.substr(eq + 1))};
  return true;
}

bool Settings::Has(const std::string& key) const { return Find(key) != nullptr; }

const nlohmann::json* Settings::Find(const std::string& key) const {
  if (auto it = values_.find(key); it != values_.end()) return &*it;
  if (auto it = BuiltIn().find(key); it != BuiltIn().end()) return &*it;
  return nullptr;
}

void Settings::ReportType(const std::string& key, const char* wanted) const {
  std::lock_guard lock(report_mutex_);
  if (std::find(reported_.begin(), reported_.end(), key) != reported_.end()) return;
  reported_.push_back(key);
  Log::Warning("settings: \"" + key + "\" should be " + wanted + "; using its default");
}

// A value of the wrong type falls back to the built-in default when there is
// one of the right type, so a typo in the file does not switch a feature off.
std::string Settings::GetString(const std::string& key, const std::string& fallback) const {
  const nlohmann::json* v = Find(key);
  if (!v) return fallback;
  if (v->is_string()) return v->get<std::string>();
  ReportType(key, "a text");
  auto it = BuiltIn().find(key);
  return it != BuiltIn().end() && it->is_string() ? it->get<std::string>() : fallback;
}

long long Settings::GetInt(const std::string& key, long long fallback) const {
  const nlohmann::json* v = Find(key);
  if (!v) return fallback;
  if (v->is_number_integer()) return v->get<long long>();
  ReportType(key, "a whole number");
  auto it = BuiltIn().find(key);
  return it != BuiltIn().end() && it->is_number_integer() ? it->get<long long>() : fallback;
}

double Settings::GetDouble(const std::string& key, double fallback) const {
  const nlohmann::json* v = Find(key);
  if (!v) return fallback;
  if (v->is_number()) return v->get<double>();
  ReportType(key, "a number");
  auto it = BuiltIn().find(key);
  return it != BuiltIn().end() && it->is_number() ? it->get<double>() : fallback;
}

bool Settings::GetBool(const std::string& key, bool fallback) const {
  const nlohmann::json* v = Find(key);
  if (!v) return fallback;
  if (v->is_boolean()) return v->get<bool>();
  ReportType(key, "true or false");
  auto it = BuiltIn().find(key);
  return it != BuiltIn().end() && it->is_boolean() ? it->get<bool>() : fallback;
}

}  // namespace vx

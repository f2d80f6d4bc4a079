#include "engine/platform/settings.h"

#include <algorithm>
#include <sstream>

#include "engine/platform/log.h"
#include "engine/platform/plain_file.h"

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
      {setting::kLogoGroupsUrl, ""},
  };
}

const nlohmann::json& BuiltIn() {
  static const nlohmann::json defaults = Defaults();
  return defaults;
}

// What each key of the game takes. A value outside its rule is refused when
// it is read, so a typo cannot spin the upload or hang the probe.
enum class Kind { Text, Number, WholeNumber };
struct Rule {
  const char* key;
  Kind kind;
  double min = 0, max = 0;  // inclusive, for numbers
};

constexpr Rule kRules[] = {
    {setting::kAdsAppId, Kind::Text},
    {setting::kAdsUnitPlain, Kind::Text},
    {setting::kAdsUnitVideo, Kind::Text},
    {setting::kAdsTestDevice, Kind::Text},
    {setting::kStorePageUrl, Kind::Text},
    {setting::kShareChooserTitle, Kind::Text},
    {setting::kProbeUrl, Kind::Text},
    {setting::kProbeMarker, Kind::Text},
    {setting::kProbeTimeoutSeconds, Kind::Number, 0.5, 60},
    {setting::kAnalyticsUploadUrl, Kind::Text},
    {setting::kAnalyticsUploadIntervalSeconds, Kind::Number, 10, 86400},
    // The upload keeps at most 5000 events waiting; a bigger batch could never fill.
    {setting::kAnalyticsUploadBatchSize, Kind::WholeNumber, 1, 5000},
    {setting::kHouseAdsLatencySeconds, Kind::Number, 0, 60},
    {setting::kHouseAdsFillRate, Kind::Number, 0, 1},
    {setting::kLogoGroupsUrl, Kind::Text},
};

const Rule* RuleFor(const std::string& key) {
  for (const Rule& r : kRules)
    if (key == r.key) return &r;
  return nullptr;
}

std::string Number(double v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

// A value as a log line shows it: JSON, control characters escaped, cut short.
std::string Shown(const nlohmann::json& value) {
  std::string text = value.dump(-1, ' ', /*ensure_ascii=*/true, nlohmann::json::error_handler_t::replace);
  return text.size() <= 60 ? text : text.substr(0, 57) + "...";
}

// Empty when `value` keeps the rule, else what the rule asks for.
std::string Broken(const Rule& rule, const nlohmann::json& value) {
  // The range is written out only for a value that breaks it: every setting
  // passes through here at start-up.
  auto range = [&rule] { return " from " + Number(rule.min) + " to " + Number(rule.max); };
  switch (rule.kind) {
    case Kind::Text:
      return value.is_string() ? "" : "a text";
    case Kind::Number:
      if (value.is_number() && value.get<double>() >= rule.min && value.get<double>() <= rule.max) return "";
      return "a number" + range();
    case Kind::WholeNumber:
      if (value.is_number_integer() && value.get<double>() >= rule.min && value.get<double>() <= rule.max) return "";
      return "a whole number" + range();
  }
  return "";
}

// The settings file is a flat object; a little nesting is allowed for what a
// later version may add, but not the depth that would exhaust the stack of
// whatever walks the value.
constexpr int kMaxDepth = 16;
constexpr std::size_t kMaxFileBytes = 1u << 20;

// Walks the text without building anything and stops at the first opening
// deeper than the limit.
class DepthCheck final : public nlohmann::json_sax<nlohmann::json> {
public:
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return Open(); }
  bool key(string_t&) override { return true; }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(); }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

  bool tooDeep() const { return too_deep_; }

private:
  bool Open() {
    if (++depth_ <= kMaxDepth) return true;
    too_deep_ = true;
    return false;
  }
  bool Close() {
    --depth_;
    return true;
  }
  int depth_ = 0;
  bool too_deep_ = false;
};

// Parses `text` as JSON no deeper than kMaxDepth; discarded (with `why`) otherwise.
nlohmann::json ParseLimited(const std::string& text, std::string& why) {
  DepthCheck check;
  if (!nlohmann::json::sax_parse(text, &check, nlohmann::json::input_format_t::json, /*strict=*/true,
                                 /*ignore_comments=*/false)) {
    why = check.tooDeep() ? "is nested deeper than " + std::to_string(kMaxDepth) + " levels" : "is not JSON";
    return nlohmann::json(nlohmann::json::value_t::discarded);
  }
  return nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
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
  std::string text, why;
  if (!ReadPlainFile(file, text, why, kMaxFileBytes)) {
    Log::Warning("settings: cannot read " + file.string() + ": " + why + "; using the built-in defaults");
  } else {
    nlohmann::json parsed = ParseLimited(text, why);
    if (parsed.is_discarded() || !parsed.is_object()) {
      Log::Warning("settings: " + file.string() + " " + (parsed.is_discarded() ? why : "is not a JSON object") +
                   "; using the built-in defaults");
    } else {
      for (auto& [key, value] : parsed.items()) settings.Accept(key, std::move(value), file.string());
    }
  }
  for (const auto& [key, value] : overrides) {
    std::string ignored;
    nlohmann::json parsed = ParseLimited(value, ignored);
    bool scalar = !parsed.is_discarded() && (parsed.is_number() || parsed.is_boolean() || parsed.is_string());
    // A text setting takes the command line's value as written: a test
    // device id of digits is still an id, not a number.
    const Rule* rule = RuleFor(key);
    if (rule != nullptr && rule->kind == Kind::Text && !parsed.is_string()) scalar = false;
    settings.Accept(key, scalar ? parsed : nlohmann::json(value), "--set");
  }
  return settings;
}

void Settings::Accept(const std::string& key, nlohmann::json value, const std::string& source) {
  if (RuleFor(key) == nullptr && !values_.contains(key))
    Log::Warning("settings: unknown key \"" + key + "\" in " + source + "; the game does not use it");
  Set(key, std::move(value), source);
}

void Settings::Set(const std::string& key, nlohmann::json value) { Set(key, std::move(value), "the game"); }

void Settings::Set(const std::string& key, nlohmann::json value, const std::string& source) {
  if (const Rule* rule = RuleFor(key)) {
    if (std::string wanted = Broken(*rule, value); !wanted.empty()) {
      const nlohmann::json* kept = Find(key);
      Log::Warning("settings: \"" + key + "\" from " + source + " should be " + wanted + ", not " + Shown(value) +
                   "; using " + (kept != nullptr ? Shown(*kept) : std::string("nothing")));
      return;
    }
  }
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

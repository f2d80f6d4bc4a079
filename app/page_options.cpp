/*
 * Reads the page's flags in one pass from left to right into a freshly reset AppOptions, and stops
 * at the first argument it cannot use. Settings go through the same Settings::ParseOverride as on
 * the desktop.
 */
#include "app/page_options.h"

#include <string_view>
#include <utility>

#include "engine/platform/settings.h"

namespace vx {

bool ParsePageOptions(int argc, const char* const* argv, AppOptions& out, std::string& error) {
  out = AppOptions{};
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const std::size_t equals = arg.find('=');
    // Without an equals sign `equals` is npos and the flag is the whole argument. Only the first
    // one splits, so "--set=a=b" leaves "a=b" as the value.
    const std::string_view flag = arg.substr(0, equals);
    const bool inline_value = equals != std::string_view::npos;
    if (flag == "--reduced-motion") {
      if (inline_value) {
        error = "--reduced-motion takes no value";
        return false;
      }
      out.reducedMotion = true;
      continue;
    }
    if (flag != "--data-dir" && flag != "--set") {
      error = std::string(arg) + ": not a flag of the page (it takes --data-dir, --set and --reduced-motion)";
      return false;
    }
    std::string value;
    if (inline_value) {
      value = arg.substr(equals + 1);
    } else if (i + 1 < argc) {
      // Moving `i` on keeps the loop from reading the value as a flag.
      value = argv[++i];
    } else {
      error = std::string(flag) + ": needs a value";
      return false;
    }
    if (flag == "--data-dir") {
      if (value.empty()) {
        error = "--data-dir: needs a non-empty value";
        return false;
      }
      out.platform.data_dir = value;
      continue;
    }
    std::pair<std::string, std::string> kv;
    if (!Settings::ParseOverride(value, kv)) {
      error = "--set: needs key=value, got \"" + value + "\"";
      return false;
    }
    out.platform.settings_overrides.push_back(std::move(kv));
  }
  return true;
}

}  // namespace vx

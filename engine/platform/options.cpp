#include "engine/platform/options.h"

#include <unistd.h>

#include <string_view>
#include <system_error>

#include "engine/platform/settings.h"

namespace vx {

FlagResult ConsumePlatformFlag(int argc, const char* const* argv, int& index, PlatformOptions& options,
                               std::string& error) {
  std::string_view arg = argv[index];
  std::string_view name = arg;
  std::optional<std::string> inline_value;
  if (auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
    name = arg.substr(0, eq);
    inline_value = std::string(arg.substr(eq + 1));
  }
  auto value = [&](std::string& out) {
    if (inline_value) {
      out = *inline_value;
    } else if (index + 1 < argc) {
      out = argv[++index];
    } else {
      error = std::string(name) + " needs a value";
      return false;
    }
    if (out.empty()) {
      error = std::string(name) + " needs a non-empty value";
      return false;
    }
    return true;
  };

  std::string v;
  if (name == "--online" || name == "--offline") {
    if (inline_value) {
      error = std::string(name) + " takes no value";
      return FlagResult::Error;
    }
    options.online = (name == "--online");
  } else if (name == "--data-dir") {
    if (!value(v)) return FlagResult::Error;
    options.data_dir = v;
  } else if (name == "--lang") {
    if (!value(v)) return FlagResult::Error;
    options.lang = v;
  } else if (name == "--settings") {
    if (!value(v)) return FlagResult::Error;
    options.settings_file = v;
  } else if (name == "--set") {
    if (!value(v)) return FlagResult::Error;
    std::pair<std::string, std::string> kv;
    if (!Settings::ParseOverride(v, kv)) {
      error = "--set needs key=value, got \"" + v + "\"";
      return FlagResult::Error;
    }
    options.settings_overrides.push_back(std::move(kv));
  } else {
    return FlagResult::NotMine;
  }
  ++index;
  return FlagResult::Consumed;
}

const char* PlatformFlagsHelp() {
  return "  --data-dir DIR      keep saves, settings and the analytics log in DIR\n"
         "  --lang NAME         system language to report (Spanish, English, es_ES, ...)\n"
         "  --online            report the internet as reachable\n"
         "  --offline           report the internet as unreachable\n"
         "  --settings FILE     deployment settings file (default: assets/settings.json)\n"
         "  --set KEY=VALUE     replace one deployment setting for this run\n";
}

std::filesystem::path DefaultAssetsFolder() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return "assets";
  const auto prefix = exe.parent_path().parent_path();
  if (std::filesystem::is_directory(prefix / "assets", ec)) return prefix / "assets";
  // An installed game: PREFIX/bin/vexmark and PREFIX/share/vexmark.
  if (std::filesystem::is_directory(prefix / "share" / "vexmark", ec)) return prefix / "share" / "vexmark";
  return prefix / "assets";
}

}  // namespace vx

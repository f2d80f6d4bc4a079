/*
 * Finds the assets folder by testing candidates near the running binary, with a relative "assets"
 * when /proc/self/exe cannot be read.
 */
#include "engine/platform/options.h"

#include <system_error>

namespace vx {

std::filesystem::path DefaultAssetsFolder() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return "assets";
  // Drops two parts: /opt/g/bin/vexmark gives /opt/g.
  const auto prefix = exe.parent_path().parent_path();
  if (std::filesystem::is_directory(prefix / "assets", ec)) return prefix / "assets";
  // An installed game: PREFIX/bin/vexmark and PREFIX/share/vexmark.
  if (std::filesystem::is_directory(prefix / "share" / "vexmark", ec)) return prefix / "share" / "vexmark";
  return prefix / "assets";
}

}  // namespace vx

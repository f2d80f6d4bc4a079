// spritepack FOLDER...      writes FOLDER/sprites.vxpack for each folder
// spritepack --tree ROOT    the same for every folder under ROOT that holds PNGs
// [--stamp FILE]            touched after success (for incremental builds)
// spritepack --bundle ROOT FOLDER OUT
//                           writes the logo bundle of ROOT/FOLDER's sprite files
//                           (a group a page fetches when it is first needed)
//
// Exit status 0 when every pack was written, 1 otherwise (each failure named).
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "engine/media/sprite_pack.h"
#include "game/content/logo_bundle.h"

namespace fs = std::filesystem;

namespace {

bool HoldsPng(const fs::path& dir) {
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".png") return true;
  return false;
}

int Usage() {
  std::fprintf(stderr, "usage: spritepack [--stamp FILE] (--tree ROOT | FOLDER...)\n"
                       "       spritepack --bundle ROOT FOLDER OUT\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::string(argv[1]) == "--bundle") {
    std::string error;
    if (vexmark::WriteLogoBundle(argv[2], argv[3], argv[4], error)) return 0;
    std::fprintf(stderr, "spritepack: %s\n", error.c_str());
    return 1;
  }
  std::vector<fs::path> folders;
  std::string stamp;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--stamp" && i + 1 < argc) {
      stamp = argv[++i];
    } else if (arg == "--tree" && i + 1 < argc) {
      fs::path root = argv[++i];
      std::error_code ec;
      if (HoldsPng(root)) folders.push_back(root);
      for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_directory() && HoldsPng(it->path())) folders.push_back(it->path());
      if (ec) {
        std::fprintf(stderr, "spritepack: cannot walk %s: %s\n", root.c_str(), ec.message().c_str());
        return 1;
      }
    } else if (arg.starts_with("--")) {
      return Usage();
    } else {
      folders.push_back(arg);
    }
  }
  if (folders.empty()) return Usage();
  std::sort(folders.begin(), folders.end());
  int failures = 0;
  for (const fs::path& folder : folders) {
    std::string error;
    if (!vx::WriteSpritePack(folder, error)) {
      std::fprintf(stderr, "spritepack: %s\n", error.c_str());
      ++failures;
    }
  }
  if (failures > 0) return 1;
  if (!stamp.empty()) std::ofstream(stamp, std::ios::trunc) << folders.size() << " folders packed\n";
  return 0;
}

// picturegen: the pictures the splash and the main menu show, painted by the
// game's own painters and stored raw, one file per picture.
//
//   picturegen OUTDIR
//
// Exit status 0 when every picture was written, 1 otherwise (each failure named).
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/media/picture_file.h"
#include "engine/media/resources.h"
#include "game/ui/icons.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: picturegen OUTDIR\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  // An assets root with no pictures: every picture is painted afresh rather
  // than copied from an earlier build's files.
  vx::Resources::SetRoot((out / "no-assets").string());
  int failures = 0;
  for (const vx::SpritePtr& sprite : vexmark::ui::PicturesPaintedAtBuild()) {
    std::string error;
    const std::string path = (out / (sprite->name() + std::string(vexmark::ui::kPictureExtension))).string();
    if (!vx::WritePictureFile(*sprite, path, error)) {
      std::fprintf(stderr, "picturegen: %s\n", error.c_str());
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}

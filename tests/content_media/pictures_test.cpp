// The pictures painted at build time into the assets must be the pictures the
// game would paint itself; a damaged file must not reach the screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/media/internal/sprite_surface.h"
#include "engine/media/resources.h"
#include "game/ui/icons.h"

namespace {

namespace fs = std::filesystem;

// The largest difference of any channel of any pixel; -1 when the sizes differ
// or either picture has no pixels.
int LargestDifference(const vx::Sprite& a, const vx::Sprite& b) {
  // Missing pixels give -1 rather than 0, so a test that expects 0 cannot pass on two pictures
  // that both failed to load.
  SDL_Surface* sa = vx::SpriteSurface(a);
  SDL_Surface* sb = vx::SpriteSurface(b);
  if (sa == nullptr || sb == nullptr || sa->w != sb->w || sa->h != sb->h) return -1;
  int worst = 0;
  for (int y = 0; y < sa->h; ++y) {
    // Rows are found through each surface's own pitch, since the two may be padded differently.
    const auto* pa = static_cast<const std::uint8_t*>(sa->pixels) + std::size_t(y) * sa->pitch;
    const auto* pb = static_cast<const std::uint8_t*>(sb->pixels) + std::size_t(y) * sb->pitch;
    for (int i = 0; i < sa->w * 4; ++i) worst = std::max(worst, std::abs(int(pa[i]) - int(pb[i])));
  }
  return worst;
}

// The root is shared by the whole process and stays changed after this call; the fixture puts the
// earlier one back.
std::vector<vx::SpritePtr> PicturesUnder(const fs::path& root) {
  vx::Resources::SetRoot(root.string());
  return vexmark::ui::PicturesPaintedAtBuild();
}

// Keeps the earlier root and gives each process its own scratch folder, so that parallel runs do
// not overwrite each other's files.
class PicturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousRoot_ = vx::Resources::Root();
    scratch_ = fs::temp_directory_path() / ("vexmark-pictures-" + std::to_string(::getpid()));
    fs::create_directories(scratch_ / vexmark::ui::kPicturesFolder);
  }
  void TearDown() override {
    vx::Resources::SetRoot(previousRoot_);
    fs::remove_all(scratch_);
  }
  std::string previousRoot_;
  fs::path scratch_;
};

TEST_F(PicturesTest, BuiltPicturesMatchThePaintedOnes) {
  const fs::path assets = VEXMARK_TEST_ASSETS_DIR;
  const std::vector<vx::SpritePtr> stored = PicturesUnder(assets);
  // This folder is never created, so there is no stored file to find and the game paints each
  // picture itself.
  const std::vector<vx::SpritePtr> painted = PicturesUnder(scratch_ / "none");
  ASSERT_EQ(stored.size(), painted.size());
  for (std::size_t i = 0; i < stored.size(); ++i) {
    SCOPED_TRACE(painted[i]->name());
    const fs::path file = assets / vexmark::ui::kPicturesFolder /
                          (painted[i]->name() + std::string(vexmark::ui::kPictureExtension));
    // The file is there, so the stored sprite was read rather than painted.
    ASSERT_TRUE(fs::exists(file));
    // The header is 16 bytes, 8 of magic and 4 each for width and height; a 64 by 32 picture
    // therefore takes 16 + 8192 = 8208 bytes.
    EXPECT_EQ(fs::file_size(file), 16u + std::uintmax_t(painted[i]->Width()) * painted[i]->Height() * 4);
    EXPECT_EQ(stored[i]->name(), painted[i]->name());
    EXPECT_EQ(LargestDifference(*stored[i], *painted[i]), 0);
  }
}

TEST_F(PicturesTest, DamagedFileIsPaintedInstead) {
  const vx::SpritePtr reference = PicturesUnder(scratch_ / "none").front();  // the splash emblem
  const int w = reference->Width(), h = reference->Height();
  // Writes a valid header, numbers lowest byte first, so that a case can be wrong in one respect
  // and right in the others.
  auto header = [](std::uint32_t width, std::uint32_t height) {
    std::string bytes = "VXPICT01";
    for (std::uint32_t v : {width, height})
      for (int i = 0; i < 4; ++i) bytes.push_back(char(v >> (8 * i)));
    return bytes;
  };
  struct Case {
    const char* what;
    std::string bytes;
  };
  // The first file is complete but half as wide and high; the second has the right header and half
  // the pixel bytes; the third has exactly the right length, 4 + 12 + w * h * 4, and wrong opening
  // bytes. The 0x7f filling would show up in the comparison if any of it were used.
  const Case cases[] = {
      {"another size", header(w / 2, h / 2) + std::string(std::size_t(w / 2) * (h / 2) * 4, '\x7f')},
      {"cut short", header(w, h) + std::string(std::size_t(w) * h * 2, '\x7f')},
      {"not a picture file", "PNG?" + std::string(std::size_t(w) * h * 4 + 12, '\x7f')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Opening empties the file of the case before, and the temporary stream closes at the end of
    // the statement, before the picture is loaded.
    std::ofstream(scratch_ / vexmark::ui::kPicturesFolder / (reference->name() + ".vxpic"), std::ios::binary)
        << c.bytes;
    const vx::SpritePtr drawn = PicturesUnder(scratch_).front();
    EXPECT_EQ(LargestDifference(*drawn, *reference), 0);
  }
}

}  // namespace

// The sprite pack: the same pixels as the PNGs, used only while it matches
// them, and never trusted past its own size.
#include "engine/media/internal/sprite_surface.h"
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "engine/platform/log.h"
#include "engine/media/sprite_pack.h"
#include "logo_fixture.h"

using namespace vxtest;

namespace {

// Checks that a folder's sprite pack gives the same sprites as its PNGs, is read in their place,
// and is passed over once it no longer matches them. Each test starts by building LogoAssets,
// which also sets the resources root that this relative path is looked up in, so the fixture must
// exist before any load. The section holds 12 logos, hence the 48 sprites expected throughout. The
// stale cases share one test body: each spoils the folder or the pack in one way after packing,
// and the load is then compared with the PNGs present.
constexpr char kFolder[] = "Logos/Grupo0/Seccion1";

// Compares row by row because the two surfaces may pad their rows differently; just the width * 4
// bytes of real pixels count.
bool SamePixels(const vx::Sprite& a, const vx::Sprite& b) {
  SDL_Surface* x = vx::SpriteSurface(a);
  SDL_Surface* y = vx::SpriteSurface(b);
  if (x == nullptr || y == nullptr || x->w != y->w || x->h != y->h) return false;
  for (int row = 0; row < x->h; ++row)
    if (std::memcmp(static_cast<char*>(x->pixels) + row * x->pitch, static_cast<char*>(y->pixels) + row * y->pitch,
                    std::size_t(x->w) * 4) != 0)
      return false;
  return true;
}

std::uintmax_t PackSize(const LogoAssets& assets) {
  return fs::file_size(assets.Folder(0, 1) / vx::kSpritePackFileName);
}

TEST(SpritePack, GivesTheSameSpritesAsThePngs) {
  LogoAssets assets(37);  // an odd width: rows are not a multiple of 16 bytes
  // Loaded before the pack is written, so these sprites come from the PNGs, even if a picture is
  // not decoded until SamePixels asks for it.
  std::vector<vx::SpritePtr> fromPngs = vx::LoadFolderSprites(kFolder);
  std::string error;
  ASSERT_TRUE(vx::WriteSpritePack(assets.Folder(0, 1), error)) << error;
  ASSERT_TRUE(vx::SpritePackMatches(kFolder));
  std::vector<vx::SpritePtr> fromPack = vx::LoadFolderSprites(kFolder);
  ASSERT_EQ(fromPack.size(), 48u);
  ASSERT_EQ(fromPngs.size(), 48u);
  for (std::size_t i = 0; i < fromPack.size(); ++i) {
    EXPECT_EQ(fromPack[i]->name(), fromPngs[i]->name());
    EXPECT_TRUE(SamePixels(*fromPack[i], *fromPngs[i])) << fromPack[i]->name();
  }
  EXPECT_FALSE(fs::exists(assets.Folder(0, 1) / "sprites.vxpack.tmp"));
}

TEST(SpritePack, ItsPixelsAreWhatIsLoaded) {
  LogoAssets assets;
  std::string error;
  ASSERT_TRUE(vx::WriteSpritePack(assets.Folder(0, 1), error)) << error;
  // Mark the last sprite's last pixel in the pack only: a load that shows the
  // mark read the pack, not the PNG.
  {
    // Opening for both reading and writing keeps the existing bytes; writing alone would empty the
    // file. The enclosing block closes the stream, so the change is on disk before the load.
    std::fstream pack(assets.Folder(0, 1) / vx::kSpritePackFileName, std::ios::in | std::ios::out | std::ios::binary);
    // The last four bytes are the last pixel's red, green, blue and alpha, so this lands on red.
    // The pack keeps its length and still counts as matching.
    pack.seekp(std::streamoff(PackSize(assets)) - 4);
    pack.put(char(200));
  }
  std::vector<vx::SpritePtr> sprites = vx::LoadFolderSprites(kFolder);
  ASSERT_EQ(sprites.size(), 48u);
  SDL_Surface* last = vx::SpriteSurface(*sprites.back());
  ASSERT_NE(last, nullptr);
  // Pixel (7, 7) of an 8 by 8 sprite. The fixture painted red as group 0, so 200 can have come
  // from the pack alone.
  EXPECT_EQ(static_cast<unsigned char*>(last->pixels)[7 * last->pitch + 7 * 4], 200);
}

// One way to make a pack stale; the name becomes the end of the test's name.
struct StaleCase {
  const char* name;
  void (*spoil)(const LogoAssets& assets);
};

// The number of PNGs stays at 48, so the changed name has to be noticed.
void RenamePng(const LogoAssets& a) {
  fs::rename(a.Folder(0, 1) / (SpriteName(0, 1, 3, 2) + ".png"), a.Folder(0, 1) / "dXnew2.png");
}
// Logo 11, variant 3 is the last of the 48, so the 47 that remain still line up with the first
// entries of the pack.
void RemovePng(const LogoAssets& a) { fs::remove(a.Folder(0, 1) / (SpriteName(0, 1, 11, 3) + ".png")); }
void AddPng(const LogoAssets& a) { WritePng(a.Folder(0, 1) / "zzz.png", 0, 1, 99, 8); }
// Same name and same count, but the picture grows from 8 to 9 pixels a side.
void RedrawPng(const LogoAssets& a) { WritePng(a.Folder(0, 1) / (SpriteName(0, 1, 0, 0) + ".png"), 0, 1, 77, 9); }
void TruncatePack(const LogoAssets& a) {
  fs::resize_file(a.Folder(0, 1) / vx::kSpritePackFileName, PackSize(a) - 1);
}
// One extra byte at the end: every entry is still intact, so the total length has to be checked
// too.
void LengthenPack(const LogoAssets& a) {
  std::ofstream(a.Folder(0, 1) / vx::kSpritePackFileName, std::ios::app | std::ios::binary) << 'x';
}
// A newly opened stream writes at offset 0, so this replaces the first byte of the magic.
void SpoilMagic(const LogoAssets& a) {
  std::fstream pack(a.Folder(0, 1) / vx::kSpritePackFileName, std::ios::in | std::ios::out | std::ios::binary);
  pack.put('W');
}
void HugeWidth(const LogoAssets& a) {
  // The first entry's width field: magic 8 + count 4 + name length 4 + name + png size 8.
  std::fstream pack(a.Folder(0, 1) / vx::kSpritePackFileName, std::ios::in | std::ios::out | std::ios::binary);
  // The name aG0S1L00 has 8 characters, so the width is at 8 + 4 + 4 + 8 + 8 = 32.
  pack.seekp(8 + 4 + 4 + std::streamoff(SpriteName(0, 1, 0, 0).size()) + 8);
  // Lowest byte first this is 0x7FFFFFFF, or 2147483647: still positive as a signed number, but
  // times 4 bytes a pixel it no longer fits in 32 bits.
  const char huge[4] = {char(0xFF), char(0xFF), char(0xFF), char(0x7F)};
  pack.write(huge, 4);
}

class StalePack : public ::testing::TestWithParam<StaleCase> {};

TEST_P(StalePack, IsIgnoredAndThePngsAreDecoded) {
  LogoAssets assets;
  std::string error;
  ASSERT_TRUE(vx::WriteSpritePack(assets.Folder(0, 1), error)) << error;
  GetParam().spoil(assets);
  EXPECT_FALSE(vx::SpritePackMatches(kFolder));
  vx::Log::StartCapture();
  std::vector<vx::SpritePtr> sprites = vx::LoadFolderSprites(kFolder);
  vx::Log::StopCapture();
  EXPECT_TRUE(vx::Log::CapturedContains("no matching sprite pack"));
  // What the folder holds now, decoded.
  std::vector<fs::path> pngs;
  // Listed after the spoiling, so the expected count follows the case: 49 with a PNG added, 47
  // with one removed.
  for (const auto& e : fs::directory_iterator(assets.Folder(0, 1)))
    if (e.path().extension() == ".png") pngs.push_back(e.path());
  // A directory is listed in no particular order, while the sprites come sorted by name.
  std::sort(pngs.begin(), pngs.end());
  ASSERT_EQ(sprites.size(), pngs.size());
  for (std::size_t i = 0; i < pngs.size(); ++i) {
    EXPECT_EQ(sprites[i]->name(), pngs[i].stem().string());
    SDL_Surface* decoded = IMG_Load(pngs[i].c_str());
    ASSERT_NE(decoded, nullptr);
    // For the redrawn PNG this is 9, where the outdated pack would have given 8.
    EXPECT_EQ(sprites[i]->Width(), decoded->w);
    SDL_FreeSurface(decoded);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, StalePack,
                         ::testing::Values(StaleCase{"RenamedPng", RenamePng}, StaleCase{"RemovedPng", RemovePng},
                                           StaleCase{"AddedPng", AddPng}, StaleCase{"RedrawnPng", RedrawPng},
                                           StaleCase{"TruncatedPack", TruncatePack},
                                           StaleCase{"LengthenedPack", LengthenPack},
                                           StaleCase{"SpoiltMagic", SpoilMagic}, StaleCase{"HugeWidth", HugeWidth}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SpritePack, AFolderThatCannotBePackedLeavesNoPack) {
  LogoAssets assets;
  // The leading 0 sorts before the fixture's letters, which makes this the first sprite of the
  // folder.
  std::ofstream(assets.Folder(0, 1) / "0broken.png") << "not a png";
  std::string error;
  EXPECT_FALSE(vx::WriteSpritePack(assets.Folder(0, 1), error));
  EXPECT_NE(error.find("0broken.png"), std::string::npos);
  EXPECT_FALSE(fs::exists(assets.Folder(0, 1) / vx::kSpritePackFileName));
  // The unreadable PNG still holds its place, as an empty sprite.
  std::vector<vx::SpritePtr> sprites = vx::LoadFolderSprites(kFolder);
  ASSERT_EQ(sprites.size(), 49u);
  EXPECT_TRUE(sprites[0]->Empty());
  EXPECT_EQ(sprites[0]->name(), "0broken");
}

}  // namespace

namespace {

// Without a pack (the browser's folders) a picture is read when it is first
// drawn, not all of a group's at once: one read later sees the file as it is
// then, and one never drawn is never read.
TEST(SpritePack, WithoutOneEachPictureIsReadWhenFirstDrawn) {
  LogoAssets assets;
  ASSERT_FALSE(vx::SpritePackMatches(kFolder));
  std::vector<vx::SpritePtr> sprites = vx::LoadFolderSprites(kFolder);
  ASSERT_EQ(sprites.size(), 48u);
  // Asking for the surface counts as drawing, so this picture is read while its file still exists.
  ASSERT_NE(vx::SpriteSurface(*sprites[0]), nullptr);
  for (const auto& e : fs::directory_iterator(assets.Folder(0, 1)))
    if (e.path().extension() == ".png") fs::remove(e.path());
  EXPECT_FALSE(sprites[0]->Empty()) << "a picture once read is kept";
  vx::Log::StartCapture();
  // Empty has to try reading the picture, and its file is gone by now. Had the load read
  // everything, the sprite would have pixels.
  EXPECT_TRUE(sprites[1]->Empty()) << "the pictures were all read at load";
  vx::Log::StopCapture();
}

}  // namespace

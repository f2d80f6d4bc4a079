#include "engine/platform/share.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/platform/opener.h"
#include "tests/engine_platform/test_support.h"

namespace vx {
namespace {

std::string Slurp(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::vector<std::uint8_t> kPngBytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 1, 2, 3};
const std::vector<std::uint8_t> kJpegBytes = {0xff, 0xd8, 0xff, 0xe0, 9};

TEST(Share, ImageAndTextGoToTheShareFolderWhichIsOpened) {
  test::TempDir dir;
  RecordingOpener opener;
  auto folder = dir.path() / "share";
  auto share = MakeDesktopShare(folder, opener);

  ShareRequest request;
  request.image_bytes = kPngBytes;  // declared as JPEG, as the game's request does
  request.subject = "Vexmark";
  request.text = "https://vexmark.example.org/store ¡The Best Game!";
  request.chooser_title = "Share Vexmark";
  ASSERT_TRUE(share->Share(request));
  EXPECT_EQ(Slurp(folder / "image.png"), std::string(kPngBytes.begin(), kPngBytes.end()));
  EXPECT_EQ(Slurp(folder / "share.txt"),
            "Title: Share Vexmark\nSubject: Vexmark\nContent-Type: image/jpeg\n\n"
            "https://vexmark.example.org/store ¡The Best Game!\n");
  EXPECT_EQ(opener.Opened(), (std::vector<std::string>{folder.string()}));

  // The next share, from a file, leaves no image of the last one behind.
  auto jpeg = dir.path() / "shot.jpg";
  std::ofstream(jpeg, std::ios::binary).write(reinterpret_cast<const char*>(kJpegBytes.data()),
                                              static_cast<std::streamsize>(kJpegBytes.size()));
  std::ofstream(folder / "notes-of-the-player.txt") << "kept";
  ShareRequest from_file;
  from_file.image_path = jpeg;
  from_file.subject = "again";
  ASSERT_TRUE(share->Share(from_file));
  EXPECT_FALSE(std::filesystem::exists(folder / "image.png"));
  EXPECT_EQ(Slurp(folder / "image.jpg"), std::string(kJpegBytes.begin(), kJpegBytes.end()));
  EXPECT_TRUE(std::filesystem::exists(folder / "notes-of-the-player.txt"));
  EXPECT_EQ(opener.Opened().size(), 2u);
}

TEST(Share, MissingImageStillSharesTheTextAndUnwritableFolderFails) {
  test::TempDir dir;
  RecordingOpener opener;
  ShareRequest request;
  request.image_path = dir.path() / "never-written.png";
  request.text = "text only";
  ASSERT_TRUE(MakeDesktopShare(dir.path() / "share", opener)->Share(request));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "share" / "share.txt"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "share" / "image.png"));

  std::ofstream(dir.path() / "a-file") << "x";
  EXPECT_FALSE(MakeDesktopShare(dir.path() / "a-file" / "share", opener)->Share(request));
  EXPECT_EQ(opener.Opened().size(), 1u);
}

}  // namespace
}  // namespace vx

#include "engine/platform/share.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>

#include "engine/platform/log.h"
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

// Links planted at the share folder's name or at its files' names: nothing
// outside the data folder is created or changed, the files are made afresh.
TEST(Share, NothingPlantedInTheDataFolderIsFollowed) {
  test::TempDir dir, outside;
  RecordingOpener opener;
  const auto canary = outside.path() / "canary";
  std::ofstream(canary) << "keep";
  const auto stamp = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
  std::filesystem::last_write_time(canary, stamp);
  const auto nowhere = outside.path() / "not-there";
  const auto folder = dir.path() / "share";
  ShareRequest request;
  request.image_bytes = kPngBytes;
  request.text = "t";

  // The folder itself a link, to a folder outside and dangling: the share fails.
  for (const auto& target : {outside.path(), nowhere}) {
    std::filesystem::remove(folder);
    std::filesystem::create_symlink(target, folder);
    Log::StartCapture();
    EXPECT_FALSE(MakeDesktopShare(folder, opener)->Share(request));
    Log::StopCapture();
    EXPECT_EQ(Log::Captured().size(), 1u);
    EXPECT_TRUE(Log::CapturedContains("is a link, which is not followed"));
    EXPECT_EQ(std::filesystem::read_symlink(folder), target);
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(outside.path()), {}), 1);  // the canary alone

  // Links at the files' names are replaced by the share's own files.
  std::filesystem::remove(folder);
  std::filesystem::create_directory(folder);
  std::filesystem::create_symlink(canary, folder / "image.png");
  std::filesystem::create_symlink(nowhere, folder / "share.txt");
  ASSERT_TRUE(MakeDesktopShare(folder, opener)->Share(request));
  for (const char* name : {"image.png", "share.txt"}) {
    EXPECT_EQ(std::filesystem::symlink_status(folder / name).type(), std::filesystem::file_type::regular) << name;
  }
  EXPECT_EQ(Slurp(folder / "image.png"), std::string(kPngBytes.begin(), kPngBytes.end()));
  EXPECT_EQ(Slurp(canary), "keep");
  EXPECT_EQ(std::filesystem::last_write_time(canary), stamp);
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(nowhere)));
}

// An image path that is a pipe or a link is not read: the text goes alone, and a
// pipe nobody writes to does not stop the game (a watchdog stands in for a hang).
TEST(Share, AnImageThatIsAPipeOrALinkIsNotRead) {
  test::TempDir dir;
  RecordingOpener opener;
  const auto png = dir.path() / "shot.png";
  std::ofstream(png, std::ios::binary).write(reinterpret_cast<const char*>(kPngBytes.data()),
                                             static_cast<std::streamsize>(kPngBytes.size()));
  const auto link = dir.path() / "link.png", pipe = dir.path() / "pipe.png";
  std::filesystem::create_symlink(png, link);
  ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
  for (const auto& image : {link, pipe}) {
    SCOPED_TRACE(image.filename().string());
    const auto folder = dir.path() / ("share-" + image.stem().string());
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      alarm(5);
      ShareRequest request;
      request.image_path = image;
      request.text = "t";
      _exit(MakeDesktopShare(folder, opener)->Share(request) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the share hung";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(std::filesystem::exists(folder / "share.txt"));
    EXPECT_FALSE(std::filesystem::exists(folder / "image.png"));
  }
}

}  // namespace
}  // namespace vx

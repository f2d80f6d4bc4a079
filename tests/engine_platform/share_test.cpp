#include "engine/platform/share.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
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

// File names carry the local time; these cases run in UTC.
class ShareInUtc : public ::testing::Test {
protected:
  void SetUp() override {
    if (const char* tz = std::getenv("TZ")) saved_ = tz;
    setenv("TZ", "UTC", 1);
    tzset();
  }
  void TearDown() override {
    if (saved_) setenv("TZ", saved_->c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }
  // 2024-02-29 23:59:58 UTC, then whatever the case moves it to.
  std::time_t now = 1709251198;
  WallClock clock = [this] { return std::chrono::system_clock::from_time_t(now); };
  test::TempDir dir;
  RecordingOpener opener;

private:
  std::optional<std::string> saved_;
};

TEST_F(ShareInUtc, PictureIsKeptByDateAndTimeWithTheExtensionOfItsBytesAndTheFolderOpened) {
  auto share = MakeDesktopShare(dir.path() / "Pictures", opener, clock);
  const auto folder = dir.path() / "Pictures" / "Vexmark";

  ShareRequest request;
  request.image_bytes = kPngBytes;  // declared as JPEG, as the game's request does
  request.subject = "Vexmark";
  request.text = "https://vexmark.example.org/store ¡The Best Game!";
  request.chooser_title = "Share Vexmark";
  Log::StartCapture();
  ShareResult first = share->Share(request);
  Log::StopCapture();
  ASSERT_TRUE(first.ok);
  EXPECT_EQ(first.saved, folder / "vexmark-20240229-235958.png");
  EXPECT_EQ(Slurp(first.saved), std::string(kPngBytes.begin(), kPngBytes.end()));
  EXPECT_EQ(opener.Opened(), (std::vector<std::string>{folder.string()}));
  // What a share sheet would have carried goes to the log.
  EXPECT_TRUE(Log::CapturedContains("share: saved " + first.saved.string() +
                                    "; subject \"Vexmark\", text \"https://vexmark.example.org/store ¡The Best Game!\", "
                                    "declared image/jpeg, chooser \"Share Vexmark\""));

  // The same second again: a new name, the first picture kept.
  ShareResult second = share->Share(request);
  EXPECT_EQ(second.saved, folder / "vexmark-20240229-235958-2.png");
  EXPECT_EQ(Slurp(first.saved), std::string(kPngBytes.begin(), kPngBytes.end()));

  // A JPEG from a file a second later, past a file of that name the player
  // already has, which stays as it was.
  ++now;
  std::ofstream(folder / "vexmark-20240229-235959.jpg") << "the player's own";
  auto jpeg = dir.path() / "shot";
  std::ofstream(jpeg, std::ios::binary).write(reinterpret_cast<const char*>(kJpegBytes.data()),
                                              static_cast<std::streamsize>(kJpegBytes.size()));
  ShareRequest from_file;
  from_file.image_path = jpeg;
  from_file.content_type = "image/png";
  ShareResult third = share->Share(from_file);
  ASSERT_TRUE(third.ok);
  EXPECT_EQ(third.saved, folder / "vexmark-20240229-235959-2.jpg");
  EXPECT_EQ(Slurp(third.saved), std::string(kJpegBytes.begin(), kJpegBytes.end()));
  EXPECT_EQ(Slurp(folder / "vexmark-20240229-235959.jpg"), "the player's own");
  EXPECT_EQ(opener.Opened().size(), 3u);
}

// A link planted at a picture's name is passed over, never written through.
TEST_F(ShareInUtc, ALinkAtAPicturesNameIsNeverFollowed) {
  test::TempDir outside;
  const auto canary = outside.path() / "canary";
  std::ofstream(canary) << "keep";
  const auto folder = dir.path() / "Pictures" / "Vexmark";
  std::filesystem::create_directories(folder);
  std::filesystem::create_symlink(canary, folder / "vexmark-20240229-235958.png");
  std::filesystem::create_symlink(outside.path() / "not-there", folder / "vexmark-20240229-235958-2.png");
  ShareRequest request;
  request.image_bytes = kPngBytes;
  ShareResult result = MakeDesktopShare(dir.path() / "Pictures", opener, clock)->Share(request);
  ASSERT_TRUE(result.ok);
  EXPECT_EQ(result.saved, folder / "vexmark-20240229-235958-3.png");
  EXPECT_EQ(Slurp(canary), "keep");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(outside.path()), {}), 1);  // the canary alone
}

// An image path that is a pipe or a link is not read, and a pipe nobody
// writes to does not stop the game (a watchdog stands in for a hang).
TEST_F(ShareInUtc, AnImageThatIsAPipeOrALinkIsNotRead) {
  const auto png = dir.path() / "shot.png";
  std::ofstream(png, std::ios::binary).write(reinterpret_cast<const char*>(kPngBytes.data()),
                                             static_cast<std::streamsize>(kPngBytes.size()));
  const auto link = dir.path() / "link.png", pipe = dir.path() / "pipe.png";
  std::filesystem::create_symlink(png, link);
  ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
  for (const auto& image : {link, pipe}) {
    SCOPED_TRACE(image.filename().string());
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      alarm(5);
      ShareRequest request;
      request.image_path = image;
      _exit(MakeDesktopShare(dir.path() / "Pictures", opener, clock)->Share(request).ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the share hung";
    EXPECT_EQ(WEXITSTATUS(status), 1);
  }
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "Pictures" / "Vexmark"));
}

TEST_F(ShareInUtc, NoPictureOrAFolderThatCannotBeWrittenIsNotOkAndOpensNothing) {
  ShareRequest missing;
  missing.image_path = dir.path() / "never-written.png";
  missing.text = "text only";
  EXPECT_FALSE(MakeDesktopShare(dir.path(), opener, clock)->Share(missing).ok);

  ShareRequest png;
  png.image_bytes = kPngBytes;
  std::ofstream(dir.path() / "a-file") << "x";
  EXPECT_FALSE(MakeDesktopShare(dir.path() / "a-file", opener, clock)->Share(png).ok);
  if (geteuid() != 0) {  // root writes anywhere
    std::filesystem::create_directories(dir.path() / "locked" / "Vexmark");
    chmod((dir.path() / "locked" / "Vexmark").c_str(), 0555);
    EXPECT_FALSE(MakeDesktopShare(dir.path() / "locked", opener, clock)->Share(png).ok);
  }
  EXPECT_TRUE(opener.Opened().empty());
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "Vexmark"));
}

}  // namespace
}  // namespace vx

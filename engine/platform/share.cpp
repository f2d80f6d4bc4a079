/*
 * Keeps a shared picture as a new file on disk and asks the desktop to show its folder. Share
 * takes the bytes from the request, or reads them through ReadImage, and makes the folder. It then
 * builds a name from the clock and the picture's own bytes and offers numbered variants to
 * WriteNew until one is free. The folder is shown only after the whole file is written. A failure
 * before that is logged and returns a result whose ok is false.
 */
#include "engine/platform/share.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <system_error>

#include "engine/platform/log.h"
#include "engine/platform/opener.h"
#include "engine/platform/plain_file.h"

namespace vx {
namespace {

// The extension follows what the bytes are, whatever the request declares,
// so that the desktop opens the file as what it is.
std::string Extension(const std::vector<std::uint8_t>& bytes, const std::string& content_type) {
  static const std::uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // The size test comes first because std::equal reads as many bytes as the signature has, which
  // would run past the end of a shorter vector.
  if (bytes.size() >= sizeof kPng && std::equal(std::begin(kPng), std::end(kPng), bytes.begin())) return ".png";
  if (bytes.size() >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff) return ".jpg";
  if (content_type == "image/png") return ".png";
  if (content_type == "image/jpeg") return ".jpg";
  // Reached when neither the bytes nor the declared type say PNG or JPEG: unrecognised bytes
  // declared "image/gif" end here.
  return ".bin";
}

std::string Stamp(std::chrono::system_clock::time_point when) {
  const std::time_t t = std::chrono::system_clock::to_time_t(when);
  std::tm local{};
  localtime_r(&t, &local);
  // The format gives 15 characters, such as 20310405-070809, and a terminator, so 32 bytes leave
  // room.
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// Reads a regular file whole; a link or a pipe at the name (planted in the
// data folder) is refused, not followed or waited on.
bool ReadImage(const std::filesystem::path& file, std::vector<std::uint8_t>& out, std::string& error) {
  const int fd = OpenPlainFile(file, O_RDONLY, error);
  if (fd < 0) return false;
  std::uint8_t buffer[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    // A signal interrupted the call before any byte was read, so it is tried again.
    if (n < 0 && errno == EINTR) continue;
    // The text is built before close, which may change errno.
    if (n < 0) error = "cannot read " + file.string() + ": " + std::strerror(errno);
    if (n <= 0) {
      ::close(fd);
      // End of file counts as success even when nothing was read, so the caller must still test
      // for an empty image. After a read error, out may hold the first part of the file.
      return n == 0;
    }
    out.insert(out.end(), buffer, buffer + n);
  }
}

// Creates the file only if nothing has that name, so a picture the player
// already has is never replaced and a link at the name is never followed.
// EEXIST tells the caller to try the next name.
int WriteNew(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return errno;
  const std::uint8_t* p = bytes.data();
  std::size_t left = bytes.size();
  int error = 0;
  while (left > 0) {
    // write may take fewer bytes than it was offered, so p and left move on by what was accepted
    // and the loop offers the rest.
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that takes nothing without an error would repeat for ever, so it is reported as an
      // I/O error.
      error = n < 0 ? errno : EIO;
      break;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  // close can report a write error that was held back until now. An earlier error is kept, since
  // it is the cause.
  if (::close(fd) != 0 && error == 0) error = errno;
  // O_EXCL means this call created the file, so removing a half-written one cannot delete a
  // picture that was there before.
  if (error != 0) ::unlink(file.c_str());
  return error;
}

class DesktopShare final : public ShareService {
public:
  DesktopShare(std::filesystem::path folder, Opener& opener, WallClock clock)
      : folder_(std::move(folder)), opener_(opener), clock_(std::move(clock)) {
    // Calling an empty std::function throws, so a missing clock is replaced here and Share need
    // not test for it.
    if (!clock_) clock_ = [] { return std::chrono::system_clock::now(); };
  }

  ShareResult Share(const ShareRequest& request) override {
    std::vector<std::uint8_t> image = request.image_bytes;
    std::string error = request.image_path.string() + " is empty";
    // A failed read replaces the prepared "is empty" text with its own reason, and any part
    // already read is dropped so that a truncated picture is not saved.
    if (image.empty() && !request.image_path.empty() && !ReadImage(request.image_path, image, error)) image.clear();
    if (image.empty()) {
      Log::Error("share: no picture to share (" + error + ")");
      return {};
    }

    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec || !std::filesystem::is_directory(folder_, ec)) {
      Log::Error("share: cannot create " + folder_.string() + ": " +
                 (ec ? ec.message() : std::string("exists and is not a folder")));
      return {};
    }
    const std::string base = "vexmark-" + Stamp(clock_());
    const std::string extension = Extension(image, request.content_type);
    // The first try has no suffix, and later ones run from -2 to -99, so one second has room for
    // 99 pictures with the same extension.
    for (int n = 1; n < 100; ++n) {
      std::filesystem::path file = folder_ / (base + (n == 1 ? "" : "-" + std::to_string(n)) + extension);
      int error = WriteNew(file, image);
      // Only a taken name is worth another try; other errors, such as a full disk, end the share.
      if (error == EEXIST) continue;
      if (error != 0) {
        Log::Error("share: cannot write " + file.string() + ": " + std::strerror(error));
        return {};
      }
      Log::Info("share: saved " + file.string() + "; subject \"" + request.subject + "\", text \"" + request.text +
                "\", declared " + request.content_type + ", chooser \"" + request.chooser_title + "\"");
      // The opener's answer is not used: the picture is already saved, so the share is ok even if
      // the folder cannot be shown.
      opener_.OpenFolder(folder_);
      return {true, file};
    }
    Log::Error("share: too many pictures named " + base + " in " + folder_.string());
    return {};
  }

private:
  std::filesystem::path folder_;
  Opener& opener_;
  WallClock clock_;
};

}  // namespace

std::unique_ptr<ShareService> MakeDesktopShare(std::filesystem::path pictures_folder, Opener& opener,
                                               WallClock clock) {
  return std::make_unique<DesktopShare>(std::move(pictures_folder) / "Vexmark", opener, std::move(clock));
}

}  // namespace vx

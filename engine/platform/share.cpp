#include "engine/platform/share.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <system_error>

#include "engine/platform/log.h"
#include "engine/platform/opener.h"
#include "engine/platform/plain_file.h"

namespace vx {
namespace {

const char* ImageFileName(const std::vector<std::uint8_t>& bytes, const std::string& content_type) {
  static const std::uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (bytes.size() >= sizeof kPng && std::equal(std::begin(kPng), std::end(kPng), bytes.begin()))
    return "image.png";
  if (bytes.size() >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff) return "image.jpg";
  if (content_type == "image/png") return "image.png";
  if (content_type == "image/jpeg") return "image.jpg";
  return "image.bin";
}

// Reads a regular file whole; a link or a pipe at the name is refused, not followed or waited on.
bool ReadImage(const std::filesystem::path& file, std::vector<std::uint8_t>& out, std::string& error) {
  const int fd = OpenPlainFile(file, O_RDONLY, error);
  if (fd < 0) return false;
  std::uint8_t buffer[64 * 1024];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error = "cannot read " + file.string() + ": " + std::strerror(errno);
    if (n <= 0) {
      close(fd);
      return n == 0;
    }
    out.insert(out.end(), buffer, buffer + n);
  }
}

// Writes `name` inside the open folder `dir` as a new file: whatever had the name
// was removed first, and anything put there since (a link) makes the write fail
// rather than be followed.
bool WriteNewFile(int dir, const std::filesystem::path& folder, const char* name, const void* data, std::size_t size) {
  const std::string path = (folder / name).string();
  const int fd = openat(dir, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    Log::Error("share: cannot create " + path + ": " + std::strerror(errno));
    return false;
  }
  const auto* bytes = static_cast<const char*>(data);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = write(fd, bytes + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  const bool ok = done == size;
  if (!ok) Log::Error("share: cannot write " + path + ": " + std::strerror(errno));
  close(fd);
  return ok;
}

class DesktopShare final : public ShareService {
public:
  DesktopShare(std::filesystem::path folder, Opener& opener) : folder_(std::move(folder)), opener_(opener) {}

  bool Share(const ShareRequest& request) override {
    std::vector<std::uint8_t> image = request.image_bytes;
    if (image.empty() && !request.image_path.empty()) {
      std::string error;
      if (!ReadImage(request.image_path, image, error)) {
        image.clear();
        Log::Warning("share: cannot read the image (" + error + "); sharing the text only");
      }
    }

    // The share folder is opened once, without following a link at its name, and
    // every file is made inside what was opened: nothing is written outside it.
    std::error_code ec;
    std::filesystem::create_directories(folder_.parent_path(), ec);
    if (mkdir(folder_.c_str(), 0755) != 0 && errno != EEXIST) {
      Log::Error("share: cannot create " + folder_.string() + ": " + std::strerror(errno));
      return false;
    }
    const int dir = open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0) {
      const std::string kind = NonRegularKind(folder_);
      Log::Error("share: " + folder_.string() +
                 (kind == "a link" ? std::string(" is a link, which is not followed")
                                   : " is not a folder that can be opened (" + std::string(std::strerror(errno)) + ")") +
                 "; nothing was shared");
      return false;
    }

    // The folder holds one share at a time: an old image must not pass for this one.
    // Only our own file names are removed (a link among them is removed, never its
    // target), whatever else someone put there.
    for (const char* old : {"image.png", "image.jpg", "image.bin", "share.txt"}) unlinkat(dir, old, 0);
    bool ok = true;
    if (!image.empty()) {
      ok = WriteNewFile(dir, folder_, ImageFileName(image, request.content_type), image.data(), image.size());
    }
    std::string note = "Title: " + request.chooser_title + "\nSubject: " + request.subject +
                       "\nContent-Type: " + request.content_type + "\n\n" + request.text + "\n";
    ok = WriteNewFile(dir, folder_, "share.txt", note.data(), note.size()) && ok;
    close(dir);
    if (!ok) return false;
    Log::Info("share: \"" + request.subject + "\" ready in " + folder_.string());
    opener_.OpenFolder(folder_);
    return true;
  }

private:
  std::filesystem::path folder_;
  Opener& opener_;
};

}  // namespace

std::unique_ptr<ShareService> MakeDesktopShare(std::filesystem::path share_folder, Opener& opener) {
  return std::make_unique<DesktopShare>(std::move(share_folder), opener);
}

}  // namespace vx

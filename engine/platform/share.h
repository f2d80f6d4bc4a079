#pragma once
// The share facility: what a phone's share sheet would send (an image, a
// subject, a text, a content type, a chooser title), handed to the desktop.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vx {

class Opener;

struct ShareRequest {
  // The image: these bytes, or when they are empty the file at `image_path`.
  std::vector<std::uint8_t> image_bytes;
  std::filesystem::path image_path;
  std::string subject;
  std::string text;
  std::string content_type = "image/jpeg";  // what the request declares
  std::string chooser_title;
};

struct ShareResult {
  bool ok = false;  // handed on; the player's own outcome (sent or cancelled) is never known, as on a phone
  // Where the picture was kept, when the platform keeps it as a file (the
  // desktop); empty otherwise.
  std::filesystem::path saved;
};

class ShareService {
public:
  virtual ~ShareService() = default;
  // Not ok (logged) when there was no image or it could not be kept.
  virtual ShareResult Share(const ShareRequest& request) = 0;
};

using WallClock = std::function<std::chrono::system_clock::time_point()>;

// The desktop's share: the picture is kept in `pictures_folder`/Vexmark as
// vexmark-YYYYMMDD-HHMMSS (local time) with the extension of what its bytes
// are (.png, .jpg; else the declared type's), never over an existing file
// (a second share in the same second gets -2, -3, ...), and `opener` is asked
// to show that folder. The subject and text go to the log. An image file
// that is a link or a pipe is not read. `opener` must outlive the service;
// `clock` is the system clock unless given.
std::unique_ptr<ShareService> MakeDesktopShare(std::filesystem::path pictures_folder, Opener& opener,
                                               WallClock clock = {});

}  // namespace vx

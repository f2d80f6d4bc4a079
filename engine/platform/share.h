#pragma once
// The share facility: what a phone's share sheet would send (an image, a
// subject, a text, a content type, a chooser title), handed to the desktop.

#include <cstdint>
#include <filesystem>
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

class ShareService {
public:
  virtual ~ShareService() = default;
  // False (logged) when the files could not be written; true once they are,
  // whether or not a desktop opener was there to show them. The player's own
  // outcome (sent or cancelled) is never known, as on a phone.
  virtual bool Share(const ShareRequest& request) = 0;
};

// Writes into `share_folder` (normally DATA/share), replacing the previous
// share's files, the image and "share.txt" (chooser title, subject, content type, text), then asks
// `opener` to open the folder. The image keeps the extension of what its bytes
// are (PNG, JPEG), whatever the declared content type says, so the desktop
// opens it correctly: "image.png", "image.jpg", else "image" plus the
// declared type's extension. `opener` must outlive the service.
// Nothing planted in the data folder is followed: a link at the share folder's
// name fails the share, links at the files' names are removed (never their
// targets), and an image file that is a link or a pipe is not read.
std::unique_ptr<ShareService> MakeDesktopShare(std::filesystem::path share_folder, Opener& opener);

}  // namespace vx

#include "engine/platform/share.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/platform/log.h"
#include "engine/platform/opener.h"

namespace vx {
namespace {

std::string ImageFileName(const std::vector<std::uint8_t>& bytes, const std::string& content_type) {
  static const std::uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (bytes.size() >= sizeof kPng && std::equal(std::begin(kPng), std::end(kPng), bytes.begin()))
    return "image.png";
  if (bytes.size() >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff) return "image.jpg";
  if (content_type == "image/png") return "image.png";
  if (content_type == "image/jpeg") return "image.jpg";
  return "image.bin";
}

bool WriteFile(const std::filesystem::path& file, const void* data, std::size_t size) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  out.close();
  if (!out) {
    Log::Error("share: cannot write " + file.string());
    return false;
  }
  return true;
}

class DesktopShare final : public ShareService {
public:
  DesktopShare(std::filesystem::path folder, Opener& opener) : folder_(std::move(folder)), opener_(opener) {}

  bool Share(const ShareRequest& request) override {
    std::vector<std::uint8_t> image = request.image_bytes;
    if (image.empty() && !request.image_path.empty()) {
      std::ifstream in(request.image_path, std::ios::binary);
      if (!in) {
        Log::Warning("share: cannot read the image " + request.image_path.string() + "; sharing the text only");
      } else {
        image.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      }
    }

    // The folder holds one share at a time: an old image must not pass for this one.
    // Only our own file names are removed, whatever else someone put there.
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec || !std::filesystem::is_directory(folder_, ec)) {
      Log::Error("share: cannot create " + folder_.string() + ": " + ec.message());
      return false;
    }
    for (const char* old : {"image.png", "image.jpg", "image.bin", "share.txt"})
      std::filesystem::remove(folder_ / old, ec);
    bool ok = true;
    if (!image.empty()) ok = WriteFile(folder_ / ImageFileName(image, request.content_type), image.data(), image.size());
    std::string note = "Title: " + request.chooser_title + "\nSubject: " + request.subject +
                       "\nContent-Type: " + request.content_type + "\n\n" + request.text + "\n";
    ok = WriteFile(folder_ / "share.txt", note.data(), note.size()) && ok;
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

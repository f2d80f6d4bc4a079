/*
 * Shares a picture from the browser, through its share sheet if that accepts files and as a
 * download otherwise. Share loads the bytes, picks a file name from them and derives the content
 * type from that name. It then runs one script on the page's thread, whose answer tells only which
 * way was taken.
 */
#include <emscripten.h>

#include <fstream>
#include <iterator>

#include "engine/platform/log.h"
#include "engine/platform/web/browser_platform.h"

namespace vx {
namespace {

// The name the image goes by follows what its bytes are, as on the desktop.
std::string ImageName(const std::vector<std::uint8_t>& bytes, const std::string& declared) {
  if (bytes.size() >= 8 && bytes[0] == 0x89 && bytes[1] == 'P' && bytes[2] == 'N' && bytes[3] == 'G') return "vexmark.png";
  if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return "vexmark.jpg";
  // Unrecognised bytes get the JPEG name unless the request declares PNG; there is no neutral
  // extension here as there is on the desktop.
  return declared == "image/png" ? "vexmark.png" : "vexmark.jpg";
}

class BrowserShare final : public ShareService {
public:
  ShareResult Share(const ShareRequest& request) override {
    std::vector<std::uint8_t> bytes = request.image_bytes;
    if (bytes.empty() && !request.image_path.empty()) {
      std::ifstream in(request.image_path, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      // A file that cannot be opened yields no bytes, so it ends in the same error as an empty
      // one.
      if (!in.good() && !in.eof()) bytes.clear();
    }
    if (bytes.empty()) {
      Log::Error("share: no image to share (" + request.image_path.string() + ")");
      return {};
    }
    const std::string name = ImageName(bytes, request.content_type);
    // Taking the type from the name keeps the two in agreement: PNG bytes declared as image/jpeg
    // go out as vexmark.png with image/png. The length test keeps the subtraction from wrapping
    // below zero.
    const std::string type = name.size() > 4 && name.substr(name.size() - 4) == ".png" ? "image/png" : "image/jpeg";
    // The bytes are copied into a Blob before the call returns. (No comma may
    // stand outside parentheses in the script: the macro would split there.)
    int how = MAIN_THREAD_EM_ASM_INT({
      var bytes = HEAPU8.slice($0, $0 + $1);
      var name = UTF8ToString($2);
      var type = UTF8ToString($3);
      var subject = UTF8ToString($4);
      var text = UTF8ToString($5);
      var file = new File([bytes], name, {type: type});
      var data = ({files: [file], title: subject, text: text});
      if (navigator.canShare && navigator.share && navigator.canShare(data)) {
        // The promise settles after this call has returned, so a cancelled or failed share can
        // only be logged here. Without the catch it would surface as an unhandled rejection.
        navigator.share(data).catch(function(e) { console.log('share: ' + e); });
        return 1;
      }
      var a = document.createElement('a');
      a.href = URL.createObjectURL(file);
      a.download = name;
      document.body.appendChild(a);
      a.click();
      a.remove();
      setTimeout(function() { URL.revokeObjectURL(a.href); }, 10000);
      if (text && navigator.clipboard && navigator.clipboard.writeText) {
        // A subject goes on its own line before the text. The browser may refuse the clipboard,
        // and that is ignored because the download has already been started.
        navigator.clipboard.writeText(subject ? subject + '\n' + text : text).catch(function() {});
      }
      return 2;
    }, bytes.data(), static_cast<int>(bytes.size()), name.c_str(), type.c_str(), request.subject.c_str(),
       request.text.c_str());
    Log::Info(how == 1 ? "share: handed to the browser's share sheet (" + name + ")"
                       : "share: image downloaded as " + name);
    // Both ways count as ok, since the player's choice in the share sheet is not known yet.
    return {true, {}};
  }
};

}  // namespace

std::unique_ptr<ShareService> MakeBrowserShare() { return std::make_unique<BrowserShare>(); }

}  // namespace vx

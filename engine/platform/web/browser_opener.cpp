/*
 * Opens web addresses in a new browser tab and declines requests to show a folder. An address must
 * pass IsOpenableUrl before it reaches the page's script.
 */
#include <emscripten.h>

#include "engine/platform/log.h"
#include "engine/platform/web/browser_platform.h"

namespace vx {
namespace {

class BrowserOpener final : public Opener {
public:
  bool OpenUrl(const std::string& url) override {
    if (!IsOpenableUrl(url)) {
      Log::Warning("open URL refused (not an http or https address): " + url);
      return false;
    }
    // The page's window only exists on the page's thread.
    int opened = MAIN_THREAD_EM_ASM_INT({
      var w = window.open(UTF8ToString($0), '_blank', 'noopener');
      return 1;
    }, url.c_str());
    Log::Info("open URL in a new tab: " + url);
    // With noopener, window.open returns null even when a tab opens, so the script answers 1
    // regardless: true means the page was asked, not that a tab appeared.
    return opened != 0;
  }
  bool OpenFolder(const std::filesystem::path& folder) override {
    Log::Warning("open folder: a browser has no folders to show: " + folder.string());
    return false;
  }
};

}  // namespace

std::unique_ptr<Opener> MakeBrowserOpener() { return std::make_unique<BrowserOpener>(); }

}  // namespace vx

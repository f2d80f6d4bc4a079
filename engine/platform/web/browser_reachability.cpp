#include <emscripten.h>

#include "engine/platform/web/browser_platform.h"

namespace vx {
namespace {

// Workers have navigator.onLine too, so the ads worker may ask as well.
EM_JS(int, BrowserOnline, (), {
  return (typeof navigator === 'undefined' || navigator.onLine !== false) ? 1 : 0;
});

class BrowserReachability final : public Reachability {
public:
  explicit BrowserReachability(std::optional<bool> forced) : forced_(forced) {}
  bool IsOnline() const override { return forced_ ? *forced_ : BrowserOnline() != 0; }

private:
  std::optional<bool> forced_;
};

}  // namespace

std::unique_ptr<Reachability> MakeBrowserReachability(std::optional<bool> forced) {
  return std::make_unique<BrowserReachability>(forced);
}

}  // namespace vx

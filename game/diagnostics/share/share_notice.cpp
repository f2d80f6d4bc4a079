#include "game/diagnostics/share/share_notice.h"

#include "engine/core/game_object.h"
#include "engine/platform/share.h"
#include "engine/ui/text.h"

namespace vexmark {

std::string ShareNotice::ShortPath(const std::filesystem::path& path, const std::filesystem::path& home) {
  const std::string full = path.string();
  std::string prefix = home.string();
  while (prefix.size() > 1 && prefix.back() == '/') prefix.pop_back();
  if (prefix.size() > 1 && full.size() > prefix.size() && full.compare(0, prefix.size(), prefix) == 0 &&
      full[prefix.size()] == '/') {
    return "~" + full.substr(prefix.size());
  }
  return full;
}

void ShareNotice::Show(const vx::ShareResult& result) {
  if (result.ok && result.saved.empty()) return;
  StopCoroutine("HideLater");
  if (savedLabel != nullptr) savedLabel->SetActive(result.ok);
  if (failedLabel != nullptr) failedLabel->SetActive(!result.ok);
  if (pathText != nullptr) {
    pathText->text = result.ok ? ShortPath(result.saved, home) : std::string();
    pathText->gameObject()->SetActive(result.ok);
  }
  if (card != nullptr) card->SetActive(true);
  StartCoroutine(HideLater(), "HideLater");
}

void ShareNotice::Hide() {
  StopCoroutine("HideLater");
  if (card != nullptr) card->SetActive(false);
}

vx::Sequence ShareNotice::HideLater() {
  co_await vx::WaitRealSeconds(kSeconds);
  if (card != nullptr) card->SetActive(false);
}

}  // namespace vexmark

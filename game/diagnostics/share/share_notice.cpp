/*
 * Tells the player how a share ended, on a card that keeps clear of the buttons where it can and
 * hides after kSeconds. Show fills the texts and starts the ShowAndHide coroutine, which waits a
 * frame, collects the button rectangles and lets PlaceClearOf pick a spot. Show and Hide both stop
 * a running coroutine by its name, so that name must match the one given at the start.
 */
#include "game/diagnostics/share/share_notice.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/media/screen.h"
#include "engine/platform/share.h"
#include "engine/ui/button.h"
#include "engine/ui/focus_ring.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace vexmark {

std::string ShareNotice::ShortPath(const std::filesystem::path& path, const std::filesystem::path& home) {
  const std::string full = path.string();
  std::string prefix = home.string();
  while (prefix.size() > 1 && prefix.back() == '/') prefix.pop_back();
  // The character after the prefix must be a slash: with home /home/user, /home/user/a.png becomes
  // ~/a.png, while /home/user2/a.png stays whole. An empty home or a bare / shortens nothing.
  if (prefix.size() > 1 && full.size() > prefix.size() && full.compare(0, prefix.size(), prefix) == 0 &&
      full[prefix.size()] == '/') {
    return "~" + full.substr(prefix.size());
  }
  return full;
}

namespace {

float Overlap(const vx::RectF& a, const vx::RectF& b) {
  const vx::RectF both = a.Intersect(b);
  return both.Empty() ? 0.0f : both.w * both.h;
}

vx::RectF PixelsOf(const vx::GameObject& object) {
  const auto* rect = object.GetComponent<vx::RectTransform>();
  return rect != nullptr ? rect->pixelRect() : vx::RectF{};
}

}  // namespace

std::vector<vx::RectF> ShareNotice::ButtonsToKeepClear() {
  std::vector<vx::RectF> buttons;
  for (const vx::Button* b : vx::FocusOrder(vx::Screen::width(), vx::Screen::height()))
    buttons.push_back(PixelsOf(*b->gameObject()));
  return buttons;
}

void ShareNotice::PlaceClearOf(const std::vector<vx::RectF>& buttons) {
  auto* rect = card != nullptr ? card->GetComponent<vx::RectTransform>() : nullptr;
  if (rect == nullptr) return;
  // In order of preference; the first that covers nothing wins, else the one
  // that covers least.
  struct Spot {
    vx::Vec2 anchor, offset;
  };
  static constexpr float kMargin = 12.0f;
  const Spot spots[] = {
      {{0.5f, 0.0f}, {0.0f, kMargin}},  {{1.0f, 0.0f}, {-kMargin, kMargin}},  {{0.0f, 0.0f}, {kMargin, kMargin}},
      {{0.5f, 1.0f}, {0.0f, -kMargin}}, {{1.0f, 1.0f}, {-kMargin, -kMargin}}, {{0.0f, 1.0f}, {kMargin, -kMargin}},
  };
  // As wide as it was built, or as the window allows.
  const auto* holder = card->parent() != nullptr ? card->parent()->GetComponent<vx::RectTransform>() : nullptr;
  // Starts from width and not from the card's present width, so a narrow window does not shrink it
  // for good; a 300-wide holder allows at most 300 - 24 = 276.
  vx::Vec2 size{width, rect->sizeDelta().y};
  if (holder != nullptr) size.x = std::min(width, holder->size().x - 2.0f * kMargin);
  const Spot* best = nullptr;
  float bestCovered = std::numeric_limits<float>::max();
  for (const Spot& spot : spots) {
    // The card is really moved to each spot, because its pixel rectangle is read from the
    // transform.
    rect->Place(spot.anchor, spot.offset, size);
    const vx::RectF here = rect->pixelRect();
    float covered = 0.0f;
    for (const vx::RectF& b : buttons) covered += Overlap(here, b);
    if (covered < bestCovered) {
      best = &spot;
      bestCovered = covered;
    }
    if (covered == 0.0f) break;
  }
  // Needed because the loop may have ended on a spot other than the best.
  rect->Place(best->anchor, best->offset, size);
}

void ShareNotice::Show(const vx::ShareResult& result) {
  // A share that succeeded without naming a saved file has no path to tell.
  if (result.ok && result.saved.empty()) return;
  // An earlier run left going would hide the new notice at its own time.
  StopCoroutine("ShowAndHide");
  if (savedLabel != nullptr) savedLabel->SetActive(result.ok);
  if (failedLabel != nullptr) failedLabel->SetActive(!result.ok);
  if (pathText != nullptr) {
    pathText->text = result.ok ? ShortPath(result.saved, home) : std::string();
    pathText->gameObject()->SetActive(result.ok);
  }
  StartCoroutine(ShowAndHide(), "ShowAndHide");
}

void ShareNotice::Hide() {
  StopCoroutine("ShowAndHide");
  if (card != nullptr) card->SetActive(false);
}

vx::Sequence ShareNotice::ShowAndHide() {
  // A frame for the panels to lay out the button the share gave back.
  co_await vx::NextFrame();
  if (card != nullptr) card->SetActive(true);
  PlaceClearOf(ButtonsToKeepClear());
  co_await vx::WaitRealSeconds(kSeconds);
  if (card != nullptr) card->SetActive(false);
}

}  // namespace vexmark

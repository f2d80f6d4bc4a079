#include "engine/ads/house_ad_overlay.h"

#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/platform/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace vx {
namespace {

// Our own artworks: a poster for the game in three colourings, each with its
// own line. Colours follow the game's look (navy, indigo, amber accent). The
// words are the English defaults; the game writes its own language over them.
struct Creative {
  std::uint32_t top, bottom, poster, accent;
  const char* headline;
  const char* tagline;
};

constexpr Creative kCreativeTable[HouseAdOverlay::kCreatives] = {
    {0x1b1f4b, 0x3b1d6e, 0xf4f1ea, 0xffb020, "Vexmark", "Spot the real logo. Beat the clock."},
    {0x0f2a3d, 0x14506b, 0xeef6f8, 0xff8a3d, "Vexmark Exams", "Every logo of a group, against the clock."},
    {0x2a1036, 0x5a1f4f, 0xfaf0f4, 0xffc94a, "Vexmark Gallery", "Win logos. Fill your collection."},
};

Text* PosterText(GameObject* poster, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size, float fontSize,
                 bool bold, const char* words) {
  GameObject* o = GameObject::Create(name, poster);
  o->AddComponent<RectTransform>()->Place(anchor, pos, size);
  auto* text = o->AddComponent<Text>();
  text->text = words;
  text->fontSize = fontSize;
  text->bold = bold;
  text->alignment = TextAnchor::MiddleCenter;
  return text;
}

constexpr std::uint32_t kTileColours[6] = {0xe4572e, 0x29335c, 0xf3a712, 0x669bbc, 0x2a9d8f, 0xa8201a};

GameObject* Child(GameObject* parent, const char* name) { return GameObject::Create(name, parent); }

}  // namespace

HouseAdOverlay* HouseAdOverlay::Create(HouseAdsService& service) {
  // Built inactive, then shown once, so Awake runs for the whole tree at once.
  GameObject* root = GameObject::Create("HouseAdOverlay");
  root->SetActive(false);
  auto* canvas = root->AddComponent<Canvas>();
  canvas->sortingOrder = kSortingOrder;
  auto* scaler = root->AddComponent<CanvasScaler>();
  scaler->matchWidthOrHeight = 0.5f;
  // The poster is a portrait artwork: a wider window shows it in a centred
  // band, as the game's own panels are, instead of squashing its content
  // into each other.
  scaler->maxAspect = kMaxAspect;
  auto* overlay = root->AddComponent<HouseAdOverlay>();
  overlay->service_ = &service;
  overlay->Build();
  SceneManager::DontDestroyOnLoad(root);
  root->SetActive(true);
  service.SetPresenter(overlay);
  return overlay;
}

void HouseAdOverlay::Build() {
  GameObject* root = gameObject();
  panel_ = Child(root, "panel");
  panel_->AddComponent<RectTransform>()->Stretch();
  // Full-window backdrop, beside the band too; as a tap target it keeps
  // every tap from the game.
  GameObject* backdrop = Child(panel_, "backdrop");
  backdrop->AddComponent<RectTransform>()->Stretch();
  backdrop->AddComponent<CoverWindow>();
  backdrop_ = backdrop->AddComponent<Image>();

  GameObject* poster = Child(panel_, "poster");
  // Between the corner controls and the bottom edge, whatever the window's
  // shape; the content keeps to the poster's top, centre and bottom.
  poster->AddComponent<RectTransform>()->Stretch(40.0f, 90.0f, 40.0f, 170.0f);
  poster_ = poster->AddComponent<Image>();
  poster_->cornerRadius = 36.0f;
  poster_->shadowBlur = 24.0f;

  // A grid of logo-like tiles: the game's four-card turn, drawn large.
  for (int i = 0; i < 6; ++i) {
    GameObject* tile = Child(poster, ("tile" + std::to_string(i)).c_str());
    const float x = (i % 3 - 1) * 170.0f;
    const float y = 125.0f - (i / 3) * 170.0f;
    tile->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {x, y}, {140.0f, 140.0f});
    tiles_[i] = tile->AddComponent<Image>();
    tiles_[i]->cornerRadius = 28.0f;
    tiles_[i]->shadowBlur = 8.0f;
    tiles_[i]->raycastTarget = false;
    // A bold initial makes each tile read as a brand mark.
    GameObject* mark = Child(tile, "mark");
    mark->AddComponent<RectTransform>()->Stretch();
    auto* letter = mark->AddComponent<Text>();
    letter->text = std::string(1, "VXMKAR"[i]);
    letter->fontSize = 72.0f;
    letter->bold = true;
    letter->alignment = TextAnchor::MiddleCenter;
  }

  for (int n = 0; n < kCreatives; ++n) {
    const std::string suffix = std::to_string(n);
    headline_[n] = PosterText(poster, "headline" + suffix, {0.5f, 1.0f}, {0.0f, -80.0f}, {540.0f, 80.0f}, 56.0f,
                              true, kCreativeTable[n].headline);
    tagline_[n] = PosterText(poster, "tagline" + suffix, {0.5f, 0.0f}, {0.0f, 180.0f}, {520.0f, 90.0f}, 32.0f,
                             false, kCreativeTable[n].tagline);
    tagline_[n]->balanceLines = true;
  }

  GameObject* cta = Child(poster, "cta");
  cta->AddComponent<RectTransform>()->Place({0.5f, 0.0f}, {0.0f, 70.0f}, {360.0f, 96.0f});
  cta->AddComponent<Image>()->Card(Color::Hex(0xffb020), 48.0f, 10.0f).raycastTarget = false;
  GameObject* ctaText = Child(cta, "label");
  ctaText->AddComponent<RectTransform>()->Stretch();
  cta_ = ctaText->AddComponent<Text>();
  cta_->text = "Play now";
  cta_->fontSize = 34.0f;
  cta_->bold = true;
  cta_->color = Color::Hex(0x1b1f4b);
  cta_->alignment = TextAnchor::MiddleCenter;

  // The ad marker, top-left, always readable; wide enough for the word in
  // either language.
  GameObject* badge = Child(panel_, "adBadge");
  badge->AddComponent<RectTransform>()->Place({0.0f, 1.0f}, {120.0f, -64.0f}, {184.0f, 64.0f});
  badge->AddComponent<Image>()->Card(Color::Hex(0xffffff, 0.92f), 14.0f).raycastTarget = false;
  GameObject* badgeText = Child(badge, "label");
  badgeText->AddComponent<RectTransform>()->Stretch(8.0f, 0.0f, 8.0f, 0.0f);
  badge_ = badgeText->AddComponent<Text>();
  badge_->text = "Ad";
  badge_->fontSize = 30.0f;
  badge_->bold = true;
  badge_->color = Color::Hex(0x1b1f4b);
  badge_->alignment = TextAnchor::MiddleCenter;

  // Close, top-right: a 96-unit round target; its label is the countdown
  // while it is disabled.
  GameObject* close = Child(panel_, "adClose");
  close->AddComponent<RectTransform>()->Place({1.0f, 1.0f}, {-72.0f, -72.0f}, {96.0f, 96.0f});
  closeImage_ = close->AddComponent<Image>();
  closeImage_->Card(Color::Hex(0x000000, 0.55f), 48.0f);
  close_ = close->AddComponent<Button>();
  close_->AddListener([this] { OnCloseTapped(); });
  GameObject* closeText = Child(close, "label");
  closeText->AddComponent<RectTransform>()->Stretch();
  closeLabel_ = closeText->AddComponent<Text>();
  closeLabel_->fontSize = 44.0f;
  closeLabel_->bold = true;
  closeLabel_->alignment = TextAnchor::MiddleCenter;

  panel_->SetActive(false);
}

void HouseAdOverlay::ApplyCreative(int creative) {
  const int n = ((creative % kCreatives) + kCreatives) % kCreatives;
  const Creative& c = kCreativeTable[n];
  backdrop_->color = Color::Hex(c.top);
  backdrop_->gradientBottom = Color::Hex(c.bottom);
  poster_->color = Color::Hex(c.poster);
  for (int k = 0; k < kCreatives; ++k) {
    headline_[k]->gameObject()->SetActive(k == n);
    tagline_[k]->gameObject()->SetActive(k == n);
  }
  headline_[n]->color = Color::Hex(c.top);
  tagline_[n]->color = Color::Hex(0x3a3f5c);
  for (int i = 0; i < 6; ++i) tiles_[i]->color = Color::Hex(kTileColours[(i + n) % 6]);
}

std::vector<Text*> HouseAdOverlay::TextBoxes() const {
  return {badge_, cta_, headline_[0], tagline_[0], headline_[1], tagline_[1], headline_[2], tagline_[2]};
}

void HouseAdOverlay::Present(HouseAdShowing showing) {
  if (showing_) {
    Log::Warning("house ads: " + showing.adUnitId + " shown over " + showing_->adUnitId + "; the newer one stays");
  }
  ApplyCreative(showing.creative);
  showing_ = std::move(showing);
  shownAt_ = Time::realtimeSinceStartup();
  gameObject()->SetAsLastSibling();
  panel_->SetActive(true);
  Cover(true);
  RefreshClose();
}

void HouseAdOverlay::Dismiss(std::uint64_t adId) {
  if (!showing_ || showing_->adId != adId) return;
  showing_.reset();
  panel_->SetActive(false);
  Cover(false);
}

void HouseAdOverlay::Cover(bool covered) {
  if (Engine* engine = Engine::Current()) engine->SetCovered(covered);
}

double HouseAdOverlay::secondsUntilClose() const {
  if (!showing_) return 0.0;
  const double left = showing_->closeDelaySeconds - (Time::realtimeSinceStartup() - shownAt_);
  return left > 0.0 ? left : 0.0;
}

void HouseAdOverlay::RefreshClose() {
  const double left = secondsUntilClose();
  close_->interactable = left <= 0.0;
  // Whole seconds still to wait, rounded up: 5, 4, ... 1, then the cross.
  closeLabel_->text = left > 0.0 ? std::to_string(static_cast<int>(std::ceil(left))) : "\xC3\x97";
  closeLabel_->color = left > 0.0 ? Color::Hex(0xffffff, 0.8f) : Color::White();
}

void HouseAdOverlay::Update() {
  if (showing_) RefreshClose();
}

void HouseAdOverlay::OnCloseTapped() {
  if (!showing_ || secondsUntilClose() > 0.0) return;
  HouseAdShowing done = std::move(*showing_);
  showing_.reset();
  panel_->SetActive(false);
  Cover(false);
  if (done.onClose) done.onClose();
}

void HouseAdOverlay::OnDestroy() {
  if (showing_) Cover(false);
  if (service_ != nullptr) service_->SetPresenter(nullptr);
  service_ = nullptr;
}

}  // namespace vx

#pragma once
// The full-screen overlay that shows house ads: one of our own artworks over
// the whole window, marked as an ad, with a close button in the top-right corner
// (the scene object `adClose`). A video ad's close button stays disabled,
// counting the seconds down on the real clock, until it may be tapped; a
// plain ad's can be tapped at once. One overlay serves every ad unit.
//
// The service must outlive the overlay (make it before the engine).
//
// It lives on its own canvas above every other, in the scene that survives
// scene changes, and swallows every tap while it is shown. While an ad is on
// screen it covers the app (Engine::SetCovered): the game's time stands
// still below it and the game has lost the focus, as on a phone; the close
// button's countdown runs on the real clock.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/ads/house_ads_service.h"
#include "engine/core/component.h"

namespace vx {

class Button;
class GameObject;
class Image;
class Text;

class HouseAdOverlay : public Component, public HouseAdPresenter {
public:
  // Creates the overlay's object tree ("HouseAdOverlay", hidden until an ad
  // is shown) and hands it to `service` as its presenter.
  static HouseAdOverlay* Create(HouseAdsService& service);

  void Present(HouseAdShowing showing) override;
  void Dismiss(std::uint64_t adId) override;

  bool isShowing() const { return showing_.has_value(); }

  // Every text of the overlay, for the game to write in its language (they
  // hold English until it does): the badge, the call to action, then each
  // creative's headline and tagline (shown only while it is on screen).
  std::vector<Text*> TextBoxes() const;
  // Real seconds until close may be tapped; 0 when it may.
  double secondsUntilClose() const;

  static constexpr int kSortingOrder = 10000;
  static constexpr int kCreatives = 3;
  // The widest shape (width / height) of the poster's band: 3:4.
  static constexpr float kMaxAspect = 0.75f;

protected:
  void Update() override;
  void OnDestroy() override;

private:
  void Build();
  void ApplyCreative(int creative);
  void RefreshClose();
  void OnCloseTapped();
  static void Cover(bool covered);

  HouseAdsService* service_ = nullptr;
  std::optional<HouseAdShowing> showing_;
  double shownAt_ = 0.0;

  GameObject* panel_ = nullptr;
  Image* backdrop_ = nullptr;
  Image* poster_ = nullptr;
  Text* headline_[kCreatives] = {};
  Text* tagline_[kCreatives] = {};
  Text* badge_ = nullptr;
  Text* cta_ = nullptr;
  Image* tiles_[6] = {};
  Button* close_ = nullptr;
  Image* closeImage_ = nullptr;
  Text* closeLabel_ = nullptr;
};

}  // namespace vx

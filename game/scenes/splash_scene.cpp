/*
 * Builds the opening scene: the ad objects where their services exist, then a canvas with emblem,
 * title, notice line and loading bar. The visible parts are made first, and the image, notice text
 * and slider are handed at the end to one script component. The ad part is optional; the canvas is
 * built either way.
 */
#include "game/scenes/splash_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/ads/house_ad_overlay.h"
#include "engine/ads/house_ads_service.h"
#include "engine/core/game_object.h"
#include "engine/media/color.h"
#include "engine/media/sprite.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/ads/controlador_evento_publicidad.h"
#include "game/ads/manager_ad_controler.h"
#include "game/shell/splash_script.h"
#include "game/ui/builders.h"
#include "game/ui/icons.h"
#include "game/ui/palette.h"

namespace vexmark {

using vx::GameObject;

namespace {

constexpr vx::Color kSoftNotice = vx::Color::Hex(0xb9bddb);  // the warning line, soft on the backdrop

}  // namespace

void BuildSplashScene(const SceneServices& services) {
  // All four services are dereferenced below, so a single null one skips both the manager and its
  // listener.
  if (services.ads != nullptr && services.reachability != nullptr && services.store != nullptr &&
      services.settings != nullptr) {
    GameObject* manager = GameObject::Create("ManagerAdControler");
    manager->AddComponent<ManagerAdControler>(
        AdManagerServices{*services.ads, *services.reachability, *services.store, *services.settings});
    // The hub's "ad shown" listener lives with the manager that raises it,
    // for the whole run.
    manager->AddComponent<ControladorEventoPublicidad>();
  }
  // The overlay keeps itself across scene loads: one per process.
  if (services.houseAds != nullptr && GameObject::Find("HouseAdOverlay") == nullptr)
    vx::HouseAdOverlay::Create(*services.houseAds);

  GameObject* root = ui::PortraitCanvas(0.5f);
  vx::Image* img = ui::Icon(root, "img", {0.5f, 0.5f}, {0.0f, 110.0f}, {420.0f, 420.0f}, ui::EmblemSprite(ui::kSplashSide));
  ui::Label(ui::Place(root, "txtTitulo", {0.5f, 0.5f}, {0.0f, -170.0f}, {640.0f, 80.0f}), 56.0f, true, ui::kTextLight)
      ->text = "Vexmark";
  // No text is set here; the box goes to the splash script through txtInfo.
  vx::Text* info = ui::Label(ui::Place(root, "txtInfo", {0.5f, 0.0f}, {0.0f, 250.0f}, {620.0f, 90.0f}), 26.0f, false,
                             kSoftNotice);

  GameObject* barra = ui::Place(root, "barraCarga", {0.5f, 0.0f}, {0.0f, 160.0f}, {520.0f, 24.0f});
  auto* pista = barra->AddComponent<vx::Image>();
  pista->Card(vx::Color{0.0f, 0.0f, 0.0f, 0.32f}, 12.0f);
  pista->raycastTarget = false;
  // A child of the bar, so it sits on the track; neither image is a raycast target, so a tap lands
  // on neither.
  GameObject* lleno = ui::Stretch(barra, "fill");
  auto* llenoImg = lleno->AddComponent<vx::Image>();
  llenoImg->Card(ui::kAccent, 12.0f);
  llenoImg->raycastTarget = false;
  auto* slider = barra->AddComponent<vx::Slider>();
  // The range is set before the script gets the slider, so kBarMin and kBarMax are already in
  // place for it.
  slider->SetMinValue(SplashValues::kBarMin);
  slider->SetMaxValue(SplashValues::kBarMax);
  slider->fillRect = lleno->GetComponent<vx::RectTransform>();
  slider->fillImage = llenoImg;

  // The language service is passed on even when null. The fields below are set only after the
  // component is made, so its constructor cannot read them.
  auto* splash = root->AddComponent<SplashScript>(services.language);
  splash->img = img;
  splash->fadeInTime = SplashValues::kFadeInTime;
  splash->txtInfo = info;
  splash->barraCarga = slider;
}

}  // namespace vexmark

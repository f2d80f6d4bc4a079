#include "game/scenes/splash_scene.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/ads/house_ad_overlay.h"
#include "engine/ads/house_ads_service.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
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
#include "game/scenes/estilo.h"

namespace vexmark {

namespace {

using vx::Color;
using vx::GameObject;
using vx::Vec2;
using namespace estilo;  // the shared palette and Colocado

constexpr Color kAvisoSuave = Color::Hex(0xb9bddb);  // the warning line, soft on the backdrop

// Signed distance to a rounded rectangle centred at (cx, cy) with half sides
// (hx, hy) and corner radius r; negative inside.
float DistanciaRectRedondo(float x, float y, float cx, float cy, float hx, float hy, float r) {
  float qx = std::fabs(x - cx) - (hx - r), qy = std::fabs(y - cy) - (hy - r);
  float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

float DistanciaSegmento(float px, float py, float ax, float ay, float bx, float by) {
  float vx = bx - ax, vy = by - ay, wx = px - ax, wy = py - ay;
  float t = std::clamp((wx * vx + wy * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
  float dx = wx - vx * t, dy = wy - vy * t;
  return std::sqrt(dx * dx + dy * dy);
}

float Cubre(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

// The splash picture: the game's four answer cards, the genuine one in amber
// with its tick, each with a soft shadow. Painted in code, crisp at any size.
vx::SpritePtr PintarEmblema(int lado) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, lado, lado, 32, SDL_PIXELFORMAT_RGBA32);
  if (s == nullptr) return vx::Sprite::MakeEmpty("splash");
  const float n = static_cast<float>(lado);
  const float medio = n * 0.205f, radio = n * 0.06f, paso = n * 0.235f;
  const float centros[4][2] = {{0.5f * n - paso, 0.5f * n - paso}, {0.5f * n + paso, 0.5f * n - paso},
                               {0.5f * n - paso, 0.5f * n + paso}, {0.5f * n + paso, 0.5f * n + paso}};
  const int elegida = 1;
  auto* px = static_cast<std::uint8_t*>(s->pixels);
  for (int y = 0; y < lado; ++y) {
    for (int x = 0; x < lado; ++x) {
      float fx = x + 0.5f, fy = y + 0.5f;
      float r = 0, g = 0, b = 0, a = 0;
      auto encima = [&](Color c, float cobertura) {
        float ca = c.a * cobertura;
        r = c.r * ca + r * (1 - ca);
        g = c.g * ca + g * (1 - ca);
        b = c.b * ca + b * (1 - ca);
        a = ca + a * (1 - ca);
      };
      for (int k = 0; k < 4; ++k) {
        float cx = centros[k][0], cy = centros[k][1];
        // Far from a card neither it nor its shadow (lower by 0.012 and
        // 0.03 wide) covers the pixel: painting it over would change nothing.
        const float margen = n * 0.03f + 1.0f;
        if (fx < cx - medio - margen || fx > cx + medio + margen || fy < cy - medio - margen ||
            fy > cy + medio + margen + n * 0.012f)
          continue;
        float sombra = DistanciaRectRedondo(fx, fy - n * 0.012f, cx, cy, medio, medio, radio);
        encima(Color{0, 0, 0, 0.30f}, std::clamp(1.0f - sombra / (n * 0.03f), 0.0f, 1.0f) * (sombra > 0 ? 1.0f : 0.0f));
        float d = DistanciaRectRedondo(fx, fy, cx, cy, medio, medio, radio);
        encima(k == elegida ? kAmbar : kCarta, Cubre(d));
        if (k == elegida) {
          float t = std::min(DistanciaSegmento(fx, fy, cx - medio * 0.45f, cy + medio * 0.02f, cx - medio * 0.1f, cy + medio * 0.38f),
                             DistanciaSegmento(fx, fy, cx - medio * 0.1f, cy + medio * 0.38f, cx + medio * 0.5f, cy - medio * 0.36f));
          encima(Color::White(), Cubre(t - n * 0.022f));
        } else {
          // A faint stand-in for a look-alike logo.
          float dc = std::sqrt((fx - cx) * (fx - cx) + (fy - cy) * (fy - cy));
          encima(Color::Hex(0xc9ccdc), Cubre(std::fabs(dc - medio * 0.42f) - n * 0.016f));
        }
      }
      // Colours above are premultiplied; the surface is straight alpha.
      std::uint8_t* p = px + y * s->pitch + x * 4;
      p[0] = vx::ColorByte(a > 0 ? r / a : 0);
      p[1] = vx::ColorByte(a > 0 ? g / a : 0);
      p[2] = vx::ColorByte(a > 0 ? b / a : 0);
      p[3] = vx::ColorByte(a);
    }
  }
  return vx::Sprite::FromSurface("splash", s);
}

}  // namespace

void BuildSplashScene(const SplashSceneServices& services) {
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

  GameObject* root = GameObject::Create("Canvas");
  root->AddComponent<vx::Canvas>();
  auto* scaler = root->AddComponent<vx::CanvasScaler>();
  scaler->referenceResolution = {720.0f, 1280.0f};
  scaler->matchWidthOrHeight = 0.5f;

  Fondo(root);

  auto* img = Colocado("img", root, {0.5f, 0.5f}, {0.0f, 110.0f}, {420.0f, 420.0f})->AddComponent<vx::Image>();
  img->sprite = PintarEmblema(420);
  img->preserveAspect = true;
  img->raycastTarget = false;

  auto* titulo = Colocado("txtTitulo", root, {0.5f, 0.5f}, {0.0f, -170.0f}, {640.0f, 80.0f})->AddComponent<vx::Text>();
  titulo->text = "Vexmark";
  titulo->fontSize = 56.0f;
  titulo->bold = true;
  titulo->color = kTextoClaro;
  titulo->alignment = vx::TextAnchor::MiddleCenter;

  auto* info = Colocado("txtInfo", root, {0.5f, 0.0f}, {0.0f, 250.0f}, {620.0f, 90.0f})->AddComponent<vx::Text>();
  info->fontSize = 26.0f;
  info->color = kAvisoSuave;
  info->alignment = vx::TextAnchor::MiddleCenter;

  GameObject* barra = Colocado("barraCarga", root, {0.5f, 0.0f}, {0.0f, 160.0f}, {520.0f, 24.0f});
  auto* pista = barra->AddComponent<vx::Image>();
  pista->Card(Color{0.0f, 0.0f, 0.0f, 0.32f}, 12.0f);
  pista->raycastTarget = false;
  GameObject* lleno = GameObject::Create("fill", barra);
  lleno->AddComponent<vx::RectTransform>()->Stretch();
  auto* llenoImg = lleno->AddComponent<vx::Image>();
  llenoImg->Card(kAmbar, 12.0f);
  llenoImg->raycastTarget = false;
  auto* slider = barra->AddComponent<vx::Slider>();
  slider->SetMinValue(ValoresSplash::kBarraMin);
  slider->SetMaxValue(ValoresSplash::kBarraMax);
  slider->fillRect = lleno->GetComponent<vx::RectTransform>();
  slider->fillImage = llenoImg;

  auto* splash = root->AddComponent<SplashScript>(services.language);
  splash->img = img;
  splash->fadeInTime = ValoresSplash::kFadeInTime;
  splash->txtInfo = info;
  splash->barraCarga = slider;
}

void RegisterSplashScene(SplashSceneServices services) {
  vx::SceneManager::Register(kSplashSceneIndex, "splash", [services](vx::Scene&) { BuildSplashScene(services); });
}

}  // namespace vexmark

#include "game/effects/lienzo_nieve.h"

#include <algorithm>
#include <string>

#include "engine/core/rigidbody2d.h"
#include "engine/media/color.h"
#include "engine/media/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/effects/efecto_menu_snow.h"

namespace vexmark {

void LienzoNieve::Awake() { Seguir(); }

void LienzoNieve::Update() { Seguir(); }

// Keeps the root at the window's centre and one canvas unit to one window
// pixel through resizes (a screenshot drawn at a larger size scales the
// canvas with it), and the flakes with the menu: showing them again restarts
// them from the top.
void LienzoNieve::Seguir() {
  const float w = static_cast<float>(vx::Screen::width());
  const float h = static_cast<float>(vx::Screen::height());
  gameObject()->SetLocalPosition({w * 0.5f, h * 0.5f, 0.0f});
  if (auto* scaler = gameObject()->GetComponent<vx::CanvasScaler>()) scaler->referenceResolution = {w, h};
  if (menu == nullptr || copos == nullptr) return;
  bool mostrar = menu->activeInHierarchy();
  if (copos->activeSelf() != mostrar) copos->SetActive(mostrar);
}

vx::GameObject* BuildNieveMenu(const NieveMenuOpciones& o) {
  const float w = static_cast<float>(vx::Screen::width());
  const float h = static_cast<float>(vx::Screen::height());
  // Sizes and speeds are chosen on the 720 x 1280 reference and follow the
  // window the way the root canvas's texts and buttons do.
  const float k = std::min(w / 720.0f, h / 1280.0f);

  vx::GameObject* root = vx::GameObject::Create("CanvasNieve");
  root->AddComponent<vx::Canvas>()->sortingOrder = o.sortingOrder;
  auto* scaler = root->AddComponent<vx::CanvasScaler>();
  scaler->referenceResolution = {w, h};
  scaler->matchWidthOrHeight = 0.0f;
  root->SetLocalPosition({w * 0.5f, h * 0.5f, 0.0f});
  if (o.fondo != nullptr) o.fondo->SetParent(root, false);

  vx::GameObject* copos = vx::GameObject::Create("copos", root);
  copos->AddComponent<vx::RectTransform>()->Stretch();

  const int n = std::max(0, o.copos);
  const float lado = 104.0f * k;
  for (int i = 0; i < n; ++i) {
    vx::GameObject* copo = vx::GameObject::Create("copo" + std::to_string(i), copos);
    auto* rt = copo->AddComponent<vx::RectTransform>();
    rt->SetSizeDelta({lado, lado});
    // Columns across the width; the first wave enters staggered a few flakes
    // high above the top edge, and every restart enters at that same height.
    const float columna = (static_cast<float>(i) + 0.5f) * w / static_cast<float>(n);
    const float escalon = static_cast<float>((i * 7) % n) / static_cast<float>(n);
    // Anchored at the centre, so the anchored position is the offset from the
    // window's centre in pixels.
    rt->SetAnchoredPosition({columna - w * 0.5f, h * 0.5f + lado * (0.6f + 3.0f * escalon)});

    auto* img = copo->AddComponent<vx::Image>();
    img->color = vx::Color::White().WithAlpha(0.5f);
    img->preserveAspect = true;
    img->raycastTarget = false;
    // Until a group is loaded the flake waits above the screen, still.
    auto* rb = copo->AddComponent<vx::Rigidbody2D>();
    rb->simulated = false;
    rb->gravityScale = 0.0f;

    auto* snow = copo->AddComponent<EfectoMenuSnow>();
    snow->img = img;
    snow->rb = rb;
    snow->dirX = 25.0f * k;
    snow->dirYMin = -170.0f * k;
    snow->dirYMax = -90.0f * k;
    // Restarts stay inside the width, so every flake enters the screen again.
    snow->xInit = std::max(0.0f, std::min(columna, w - columna) - lado * 0.5f);
    snow->rotationMin = -45.0f;
    snow->rotationMax = 45.0f;
  }

  auto* lienzo = root->AddComponent<LienzoNieve>();
  lienzo->menu = o.menu;
  lienzo->copos = copos;
  return root;
}

}  // namespace vexmark

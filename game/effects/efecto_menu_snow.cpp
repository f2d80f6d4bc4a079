/*
 * Steps one flake through its states once a frame: waiting for a loaded group (load), falling
 * (isActivo), seen on screen (isVisible) or held for calmer motion (still_). CrearEfecto draws the
 * sprite, velocity and spin, and Update hands them to the body and the image while the flake
 * falls. Start has to record the scene position first, because restarts are measured from it.
 */
#include "game/effects/efecto_menu_snow.h"

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/random.h"
#include "engine/core/rigidbody2d.h"
#include "engine/core/time.h"
#include "engine/media/screen.h"
#include "engine/platform/log.h"
#include "engine/ui/image.h"
#include "game/content/control_grupo_logos.h"
#include "game/effects/reduced_motion.h"

namespace vexmark {

void EfectoMenuSnow::Start() {
  posInit = gameObject()->position();
  yInit = posInit.y;
  screenRect = {0.0f, 0.0f, static_cast<float>(vx::Screen::width()), static_cast<float>(vx::Screen::height())};
}

void EfectoMenuSnow::OnEnable() { load = false; }

void EfectoMenuSnow::Update() {
  if (vx::Input::GetKeyDown(vx::Key::A)) CrearEfecto();

  if (!load) {
    if (ControlGrupoLogos::instance != nullptr && ControlGrupoLogos::instance->idGrupoLoad >= 0) {
      load = true;
      CrearEfecto();
    }
    return;
  }
  if (!isActivo || img == nullptr || rb == nullptr) return;
  if (ReducedMotion::On()) {
    HoldStill();
    return;
  }
  if (still_) {
    still_ = false;
    CrearEfecto();
  }

  vx::GameObject* flake = img->gameObject();
  flake->SetRotationZ(flake->rotationZ() + rotation.z * vx::Time::deltaTime());
  rb->simulated = true;
  rb->velocity = direction;

  vx::Vec3 p = gameObject()->position();
  bool inside = p.x >= screenRect.x && p.x < screenRect.x + screenRect.w && p.y >= screenRect.y &&
                p.y < screenRect.y + screenRect.h;
  if (inside) {
    // The first wave and the restarts begin above the top edge, so being outside counts as having
    // left only after the flake has been inside once.
    isVisible = true;
  } else if (isVisible) {
    isActivo = false;
    CrearEfecto();
  }
}

void EfectoMenuSnow::HoldStill() {
  rb->simulated = false;
  rb->velocity = {0.0f, 0.0f};
  // The body is stopped on each call, but the height is drawn once per hold; otherwise the flake
  // would jump every frame.
  if (still_) return;
  still_ = true;
  // Somewhere on the screen, in the flake's own column, so that the logos
  // still dress the menu without moving.
  vx::GameObject* flake = img->gameObject();
  // The margins keep it off the edges: on a screen 1280 high, y lies between 102.4 and 1177.6.
  const float y = vx::Random::Range(screenRect.y + screenRect.h * 0.08f, screenRect.y + screenRect.h * 0.92f);
  flake->SetPosition({flake->position().x, y, 0.0f});
}

void EfectoMenuSnow::CrearEfecto() {
  if (img == nullptr || rb == nullptr) {
    vx::Log::Error("EfectoMenuSnow on " + gameObject()->path() + ": img or rb not set; the flake stays still");
    return;
  }
  ControlGrupoLogos* catalogo = ControlGrupoLogos::instance;
  if (catalogo != nullptr && !catalogo->imgSeccion.empty()) {
    img->sprite = catalogo->imgSeccion[static_cast<std::size_t>(
        vx::Random::Range(0, static_cast<int>(catalogo->imgSeccion.size())))];
  }
  float x = vx::Random::Range(posInit.x - xInit, posInit.x + xInit);
  // The first fall keeps the place the scene gave the flake, so a staggered first wave is not
  // pulled level.
  if (isPrimeraVez) {
    isPrimeraVez = false;
  } else {
    img->gameObject()->SetPosition({x, yInit, 0.0f});
  }
  direction = {vx::Random::Range(-dirX, dirX), vx::Random::Range(dirYMin, dirYMax)};
  rotation = {0.0f, 0.0f, vx::Random::Range(rotationMin, rotationMax)};
  isActivo = true;
  isVisible = false;
}

}  // namespace vexmark

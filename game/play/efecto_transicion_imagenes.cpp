#include "game/play/efecto_transicion_imagenes.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/platform/log.h"
#include "game/effects/reduced_motion.h"
#include "game/play/turn_lock.h"
#include "game/progress/static_values.h"

namespace vexmark {

vx::Vec3 EfectoTransicionImagenes::At(const std::vector<vx::Vec3>& v, std::size_t i) {
  if (i < v.size()) return v[i];
  vx::Log::Error("EfectoTransicionImagenes: a start-position array has fewer entries than buttons");
  return {};
}

void EfectoTransicionImagenes::Awake() {
  posFinal.clear();
  for (vx::GameObject* b : buttonImg) posFinal.push_back(b != nullptr ? b->localPosition() : vx::Vec3{});
  for (int s : {0, 1, 2, 3}) posTransStilos.push_back(s);
  temp_posTransStilos = posTransStilos;
}

void EfectoTransicionImagenes::OnEnable() {
  // The seed mixes the local time's milliseconds with the tick count in
  // 32-bit wrap-around arithmetic; unsigned multiplication keeps it defined.
  auto ms = static_cast<std::uint32_t>(vx::Clock::LocalMillisecond());
  auto ticks = static_cast<std::uint32_t>(vx::Clock::TickCount());
  vx::Random::InitState(static_cast<std::int32_t>(ms * ticks));

  // The lock is cleared only for the turn whose set-up showed the panel.
  std::uint32_t token = TurnLock::Current();

  // The list's last entry (the dissolve-in) is left out of the draw while
  // others remain: that is what ends every cycle with it.
  int x = vx::Random::Range(0, static_cast<int>(temp_posTransStilos.size()) - 1);
  stilo = x;
  // Calmer motion: the cards dissolve in where they stand, never slide.
  if (ReducedMotion::On()) stilo = x = 3;
  if (x > 2) {
    StartCoroutine(efectoDisolver(token), "efectoDisolver");
    return;
  }
  if (temp_posTransStilos.empty()) {
    vx::Log::Error("EfectoTransicionImagenes: the style list is empty");
    temp_posTransStilos = posTransStilos;
    if (temp_posTransStilos.empty()) return;
  }
  stilo = temp_posTransStilos[static_cast<std::size_t>(x)];
  temp_posTransStilos.erase(temp_posTransStilos.begin() + x);
  if (temp_posTransStilos.empty()) temp_posTransStilos = posTransStilos;

  if (stilo < 3) {
    const std::vector<vx::Vec3>& from =
        stilo == 0 ? estilo_1_Pos_Init : stilo == 1 ? estilo_2_Pos_Init : estilo_3_Pos_Init;
    inicio.clear();
    for (std::size_t i = 0; i < buttonImg.size(); ++i) {
      inicio.push_back(At(from, i));
      if (buttonImg[i] != nullptr) buttonImg[i]->SetLocalPosition(inicio[i]);
    }
    StartCoroutine(aparecer(token), "aparecer");
  } else {
    StartCoroutine(efectoDisolver(token), "efectoDisolver");
  }
}

void EfectoTransicionImagenes::OnDisable() { running_ = false; }

void EfectoTransicionImagenes::HandOverMaterial() {
  if (!running_ || stilo < 3) return;
  // The answer has retired the turn's token, so the lock's clearing that
  // ends here was moot anyway.
  StopCoroutine("efectoDisolver");
  running_ = false;
}

void EfectoTransicionImagenes::Terminar(std::uint32_t token) {
  running_ = false;
  TurnLock::Release(token);
}

vx::Sequence EfectoTransicionImagenes::aparecer(std::uint32_t token) {
  running_ = true;
  bool moving = true;
  float t = 0.0f;
  float rate = 1.0f / duracion;
  co_await vx::WaitSeconds(0.2f);
  while (moving) {
    if (t >= 1.0f) {
      moving = false;
      break;
    }
    for (std::size_t i = 0; i < buttonImg.size() && i < posFinal.size() && i < inicio.size(); ++i) {
      const vx::Vec3 a = inicio[i], b = posFinal[i];
      if (buttonImg[i] != nullptr) buttonImg[i]->SetLocalPosition({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, 0.0f});
    }
    t += vx::Time::deltaTime() * rate;
    co_await vx::NextFrame();
  }
  for (std::size_t i = 0; i < buttonImg.size() && i < posFinal.size(); ++i) {
    if (buttonImg[i] != nullptr) buttonImg[i]->SetLocalPosition(posFinal[i]);
  }
  Terminar(token);
}

vx::Sequence EfectoTransicionImagenes::efectoDisolver(std::uint32_t token) {
  running_ = true;
  vx::Material* m = nullptr;
  auto index = static_cast<std::size_t>(StaticValues::mtIndex);
  if (index < mtEffect.size() && mtEffect[index]) {
    m = mtEffect[index].get();
  } else {
    vx::Log::Error("EfectoTransicionImagenes: no dissolve material for the turn");
  }
  dis = 0.0f;
  if (m != nullptr) m->SetFloat(vx::Material::kProgress, dis);
  for (std::size_t i = 0; i < buttonImg.size() && i < posFinal.size(); ++i) {
    if (buttonImg[i] != nullptr) buttonImg[i]->SetLocalPosition(posFinal[i]);
  }
  float t = 0.0f;
  float rate = 1.0f / duracion;
  while (t < 1.0f) {
    t += vx::Time::deltaTime() * rate;
    dis = std::min(t, 1.0f);
    if (m != nullptr) m->SetFloat(vx::Material::kProgress, dis);
    co_await vx::NextFrame();
  }
  Terminar(token);
}

}  // namespace vexmark

#include "game/shell/splash_script.h"

#include <algorithm>
#include <string>

#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/platform/log.h"
#include "engine/platform/system_language.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/ads/manager_ad_controler.h"

namespace vexmark {

namespace {
constexpr int kEscenaPrincipal = 1;
}  // namespace

void SplashScript::Start() {
  const bool espanol = language_ != nullptr && language_->Name().find("Spanish") != std::string::npos;
  if (txtInfo != nullptr) txtInfo->text = espanol ? kAvisoEspanol : kAvisoIngles;

  async = vx::SceneManager::LoadSceneAsync(kEscenaPrincipal);
  async->allowSceneActivation = false;

  if (img != nullptr) img->color.a = 0.1f;
  FadeIn();
  StartCoroutine(EsperarCargarTienda(), "EsperarCargarTienda");
  StartCoroutine(DisplayLoadingScreen(), "DisplayLoadingScreen");
}

void SplashScript::OnDisable() {
  // Hiding the object ends its sequences; a component switched off alone must
  // stop them as well.
  StopAllCoroutines();
}

void SplashScript::FadeIn() {
  if (img == nullptr) return;
  StartCoroutine(Fundido(img->color.a, fadeInTime), "FadeIn");
}

vx::Sequence SplashScript::Fundido(float desde, float segundos) {
  if (segundos <= 0.0f) {
    img->color.a = 1.0f;
    co_return;
  }
  float pasado = 0.0f;
  while (pasado < segundos) {
    co_await vx::NextFrame();
    pasado += vx::Time::deltaTime();
    img->color.a = desde + (1.0f - desde) * std::min(1.0f, pasado / segundos);
  }
}

vx::Sequence SplashScript::DisplayLoadingScreen() {
  if (barraCarga == nullptr) co_return;
  while (barraCarga->value() < 1.0f) {
    barraCarga->SetValue(async->progress() * 100.0f);
    co_await vx::NextFrame();
  }
  barraCarga->SetValue(barraCarga->value() - 0.1f);
}

vx::Sequence SplashScript::EsperarCargarTienda() {
  // The hand-over is one deadline from the splash's start: the main scene
  // (built by then in an idle frame) arrives in the frame that starts at
  // 0.12 s, which the window wakes for instead of waiting for its next tick.
  const double inicio = vx::Time::realtimeSinceStartup();
  co_await vx::WaitRealSeconds(0.1f);
  if (ManagerAdControler::instance != nullptr) {
    ManagerAdControler::instance->IniciarManagerAds();
  } else {
    vx::Log::Warning("splash: no ad manager; the game runs without ads");
  }
  if (barraCarga != nullptr) barraCarga->SetValue(1.0f);
  async->activateAtRealTime = inicio + 0.12;
  async->allowSceneActivation = true;
}

}  // namespace vexmark

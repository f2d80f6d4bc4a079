/*
 * Starts the ad manager from the first main scene that finds one.
 */
#include "game/scenes/ads_startup.h"

#include "engine/platform/log.h"
#include "game/ads/manager_ad_controler.h"

namespace vexmark {

void AdsStartup::Start() {
  if (iniciado_) return;
  if (ManagerAdControler::instance == nullptr) {
    vx::Log::Warning("no ad manager: the game runs without ads");
    return;
  }
  // Set only once a manager exists, so a scene that found none leaves the next one free to try.
  iniciado_ = true;
  ManagerAdControler::instance->IniciarManagerAds();
}

}  // namespace vexmark
